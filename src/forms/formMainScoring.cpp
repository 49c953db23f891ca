// The console's scoring buttons: each is one call into the mat, with the Ctrl of its click.
#include "formMain.h"

#include <QDateTime>

using core::Award;
using core::Side;

void TfrmMain::Puantaj_Goster() {
    const auto yuko = [](qint32 n) { return QStringLiteral("Yuko 1 (%1)").arg(n); };
    const auto waza = [](qint32 n) { return QStringLiteral("Waza ari 2 (%1)").arg(n); };
    const auto ippon = [](qint32 n) { return QStringLiteral("Ippon 3 (%1)").arg(n); };
    const TPuantaj& p = m_mat.bout().Puantaj;
    BitBtnKirmiziYuko->setCaption(yuko(p.Kirmizi.Yuko));
    BitBtnKirmiziWazaari->setCaption(waza(p.Kirmizi.Wazaari));
    BitBtnKirmiziIppon->setCaption(ippon(p.Kirmizi.Ippon));
    BitBtnMaviYuko->setCaption(yuko(p.Mavi.Yuko));
    BitBtnMaviWazaari->setCaption(waza(p.Mavi.Wazaari));
    BitBtnMaviIppon->setCaption(ippon(p.Mavi.Ippon));
}

void TfrmMain::BitBtnKirmiziYukoClick() {
    m_mat.point(Side::Kirmizi, Award::Yuko, BitBtnKirmiziYuko->ctrlHeld());
}
void TfrmMain::BitBtnKirmiziWazaariClick() {
    m_mat.point(Side::Kirmizi, Award::Wazaari, BitBtnKirmiziWazaari->ctrlHeld());
}
void TfrmMain::BitBtnKirmiziIpponClick() {
    m_mat.point(Side::Kirmizi, Award::Ippon, BitBtnKirmiziIppon->ctrlHeld());
}
void TfrmMain::BitBtnMaviYukoClick() {
    m_mat.point(Side::Mavi, Award::Yuko, BitBtnMaviYuko->ctrlHeld());
}
void TfrmMain::BitBtnMaviWazaariClick() {
    m_mat.point(Side::Mavi, Award::Wazaari, BitBtnMaviWazaari->ctrlHeld());
}
void TfrmMain::BitBtnMaviIpponClick() {
    m_mat.point(Side::Mavi, Award::Ippon, BitBtnMaviIppon->ctrlHeld());
}

void TfrmMain::BitBtn4Click() {
    m_mat.penaltyStep(Side::Kirmizi, BitBtn4->ctrlHeld());
}
void TfrmMain::BitBtn10Click() {
    m_mat.penaltyStep(Side::Mavi, BitBtn10->ctrlHeld());
}
void TfrmMain::BitBtn13Click() {
    m_mat.penalty(Side::Kirmizi, 1);
}
void TfrmMain::BitBtn14Click() {
    m_mat.penalty(Side::Kirmizi, 2);
}
void TfrmMain::BitBtn15Click() {
    m_mat.penalty(Side::Kirmizi, 3);
}
void TfrmMain::BitBtn16Click() {
    m_mat.penalty(Side::Kirmizi, 4);
}
void TfrmMain::BitBtn17Click() {
    m_mat.penalty(Side::Kirmizi, 5);
}
void TfrmMain::BitBtn18Click() {
    m_mat.penalty(Side::Mavi, 1);
}
void TfrmMain::BitBtn19Click() {
    m_mat.penalty(Side::Mavi, 2);
}
void TfrmMain::BitBtn20Click() {
    m_mat.penalty(Side::Mavi, 3);
}
void TfrmMain::BitBtn21Click() {
    m_mat.penalty(Side::Mavi, 4);
}
void TfrmMain::BitBtn22Click() {
    m_mat.penalty(Side::Mavi, 5);
}

void TfrmMain::BitBtn5Click() {
    m_mat.senshu(Side::Kirmizi);
}
void TfrmMain::BitBtn11Click() {
    m_mat.senshu(Side::Mavi);
}
void TfrmMain::BitBtn6Click() {
    m_mat.vr(Side::Kirmizi);
}
void TfrmMain::BitBtn12Click() {
    m_mat.vr(Side::Mavi);
}

// A declare click on a console that is not the active window brings an activation, which the
// window manager may deliver after the click: it must not wipe what the click declared.
void TfrmMain::noteDeclareClick() {
    if (isVisible() && !isActiveWindow()) m_declaredWhileInactiveMs = QDateTime::currentMSecsSinceEpoch();
}

void TfrmMain::BitBtn25Click() {
    noteDeclareClick();
    m_mat.declareWinner();
}
void TfrmMain::BitBtn28Click() {
    noteDeclareClick();
    m_mat.declare(Side::Kirmizi);
}
void TfrmMain::BitBtn29Click() {
    noteDeclareClick();
    m_mat.declare(Side::Mavi);
}
