// The console's scoring buttons: each reads Ctrl as the click comes in and hands it to the bout.
#include "formMain.h"

#include "platform/keys.h"

#include <QDateTime>

using core::Award;
using core::Side;

bool TfrmMain::IsControlKeyPressed() const {
    return platform::isControlDown();
}

void TfrmMain::Puantaj_Goster() {
    const auto yuko = [](qint32 n) { return QStringLiteral("Yuko 1 (%1)").arg(n); };
    const auto waza = [](qint32 n) { return QStringLiteral("Waza ari 2 (%1)").arg(n); };
    const auto ippon = [](qint32 n) { return QStringLiteral("Ippon 3 (%1)").arg(n); };
    const TPuantaj& p = bout.Puantaj;
    BitBtnKirmiziYuko->setCaption(yuko(p.Kirmizi.Yuko));
    BitBtnKirmiziWazaari->setCaption(waza(p.Kirmizi.Wazaari));
    BitBtnKirmiziIppon->setCaption(ippon(p.Kirmizi.Ippon));
    BitBtnMaviYuko->setCaption(yuko(p.Mavi.Yuko));
    BitBtnMaviWazaari->setCaption(waza(p.Mavi.Wazaari));
    BitBtnMaviIppon->setCaption(ippon(p.Mavi.Ippon));
}

void TfrmMain::BitBtnKirmiziYukoClick() {
    bout.Puan(Side::Kirmizi, Award::Yuko, IsControlKeyPressed());
}
void TfrmMain::BitBtnKirmiziWazaariClick() {
    bout.Puan(Side::Kirmizi, Award::Wazaari, IsControlKeyPressed());
}
void TfrmMain::BitBtnKirmiziIpponClick() {
    bout.Puan(Side::Kirmizi, Award::Ippon, IsControlKeyPressed());
}
void TfrmMain::BitBtnMaviYukoClick() {
    bout.Puan(Side::Mavi, Award::Yuko, IsControlKeyPressed());
}
void TfrmMain::BitBtnMaviWazaariClick() {
    bout.Puan(Side::Mavi, Award::Wazaari, IsControlKeyPressed());
}
void TfrmMain::BitBtnMaviIpponClick() {
    bout.Puan(Side::Mavi, Award::Ippon, IsControlKeyPressed());
}

void TfrmMain::BitBtn4Click() {
    bout.CezaAdim(Side::Kirmizi, IsControlKeyPressed());
}
void TfrmMain::BitBtn10Click() {
    bout.CezaAdim(Side::Mavi, IsControlKeyPressed());
}
void TfrmMain::BitBtn13Click() {
    bout.CezaSec(Side::Kirmizi, 1);
}
void TfrmMain::BitBtn14Click() {
    bout.CezaSec(Side::Kirmizi, 2);
}
void TfrmMain::BitBtn15Click() {
    bout.CezaSec(Side::Kirmizi, 3);
}
void TfrmMain::BitBtn16Click() {
    bout.CezaSec(Side::Kirmizi, 4);
}
void TfrmMain::BitBtn17Click() {
    bout.CezaSec(Side::Kirmizi, 5);
}
void TfrmMain::BitBtn18Click() {
    bout.CezaSec(Side::Mavi, 1);
}
void TfrmMain::BitBtn19Click() {
    bout.CezaSec(Side::Mavi, 2);
}
void TfrmMain::BitBtn20Click() {
    bout.CezaSec(Side::Mavi, 3);
}
void TfrmMain::BitBtn21Click() {
    bout.CezaSec(Side::Mavi, 4);
}
void TfrmMain::BitBtn22Click() {
    bout.CezaSec(Side::Mavi, 5);
}

void TfrmMain::BitBtn5Click() {
    bout.Senshu(Side::Kirmizi);
}
void TfrmMain::BitBtn11Click() {
    bout.Senshu(Side::Mavi);
}
void TfrmMain::BitBtn6Click() {
    bout.VR(Side::Kirmizi);
}
void TfrmMain::BitBtn12Click() {
    bout.VR(Side::Mavi);
}

// A declare click on a console that is not the active window brings an activation, which the
// window manager may deliver after the click: it must not wipe what the click declared.
void TfrmMain::noteDeclareClick() {
    if (isVisible() && !isActiveWindow()) m_declaredWhileInactiveMs = QDateTime::currentMSecsSinceEpoch();
}

void TfrmMain::BitBtn25Click() {
    noteDeclareClick();
    bout.GalibiIlanEt();
}
void TfrmMain::BitBtn28Click() {
    noteDeclareClick();
    bout.GalipIlanEt(Side::Kirmizi);
}
void TfrmMain::BitBtn29Click() {
    noteDeclareClick();
    bout.GalipIlanEt(Side::Mavi);
}
