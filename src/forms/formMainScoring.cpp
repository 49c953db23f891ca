// The console's scoring buttons: each is one call into the mat, with the Ctrl of its click.
#include "act.h"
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
    act(m_mat, QStringLiteral("point"),
        {{QStringLiteral("side"), mat::sideName(Side::Kirmizi)},
         {QStringLiteral("award"), mat::awardName(Award::Yuko)},
         {QStringLiteral("ctrl"), BitBtnKirmiziYuko->ctrlHeld()}});
}
void TfrmMain::BitBtnKirmiziWazaariClick() {
    act(m_mat, QStringLiteral("point"),
        {{QStringLiteral("side"), mat::sideName(Side::Kirmizi)},
         {QStringLiteral("award"), mat::awardName(Award::Wazaari)},
         {QStringLiteral("ctrl"), BitBtnKirmiziWazaari->ctrlHeld()}});
}
void TfrmMain::BitBtnKirmiziIpponClick() {
    act(m_mat, QStringLiteral("point"),
        {{QStringLiteral("side"), mat::sideName(Side::Kirmizi)},
         {QStringLiteral("award"), mat::awardName(Award::Ippon)},
         {QStringLiteral("ctrl"), BitBtnKirmiziIppon->ctrlHeld()}});
}
void TfrmMain::BitBtnMaviYukoClick() {
    act(m_mat, QStringLiteral("point"),
        {{QStringLiteral("side"), mat::sideName(Side::Mavi)},
         {QStringLiteral("award"), mat::awardName(Award::Yuko)},
         {QStringLiteral("ctrl"), BitBtnMaviYuko->ctrlHeld()}});
}
void TfrmMain::BitBtnMaviWazaariClick() {
    act(m_mat, QStringLiteral("point"),
        {{QStringLiteral("side"), mat::sideName(Side::Mavi)},
         {QStringLiteral("award"), mat::awardName(Award::Wazaari)},
         {QStringLiteral("ctrl"), BitBtnMaviWazaari->ctrlHeld()}});
}
void TfrmMain::BitBtnMaviIpponClick() {
    act(m_mat, QStringLiteral("point"),
        {{QStringLiteral("side"), mat::sideName(Side::Mavi)},
         {QStringLiteral("award"), mat::awardName(Award::Ippon)},
         {QStringLiteral("ctrl"), BitBtnMaviIppon->ctrlHeld()}});
}

void TfrmMain::BitBtn4Click() {
    act(m_mat, QStringLiteral("penaltyStep"),
        {{QStringLiteral("side"), mat::sideName(Side::Kirmizi)},
         {QStringLiteral("ctrl"), BitBtn4->ctrlHeld()}});
}
void TfrmMain::BitBtn10Click() {
    act(m_mat, QStringLiteral("penaltyStep"),
        {{QStringLiteral("side"), mat::sideName(Side::Mavi)},
         {QStringLiteral("ctrl"), BitBtn10->ctrlHeld()}});
}
void TfrmMain::BitBtn13Click() {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Kirmizi)}, {QStringLiteral("level"), 1}});
}
void TfrmMain::BitBtn14Click() {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Kirmizi)}, {QStringLiteral("level"), 2}});
}
void TfrmMain::BitBtn15Click() {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Kirmizi)}, {QStringLiteral("level"), 3}});
}
void TfrmMain::BitBtn16Click() {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Kirmizi)}, {QStringLiteral("level"), 4}});
}
void TfrmMain::BitBtn17Click() {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Kirmizi)}, {QStringLiteral("level"), 5}});
}
void TfrmMain::BitBtn18Click() {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Mavi)}, {QStringLiteral("level"), 1}});
}
void TfrmMain::BitBtn19Click() {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Mavi)}, {QStringLiteral("level"), 2}});
}
void TfrmMain::BitBtn20Click() {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Mavi)}, {QStringLiteral("level"), 3}});
}
void TfrmMain::BitBtn21Click() {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Mavi)}, {QStringLiteral("level"), 4}});
}
void TfrmMain::BitBtn22Click() {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Mavi)}, {QStringLiteral("level"), 5}});
}

void TfrmMain::BitBtn5Click() {
    act(m_mat, QStringLiteral("senshu"), {{QStringLiteral("side"), mat::sideName(Side::Kirmizi)}});
}
void TfrmMain::BitBtn11Click() {
    act(m_mat, QStringLiteral("senshu"), {{QStringLiteral("side"), mat::sideName(Side::Mavi)}});
}
void TfrmMain::BitBtn6Click() {
    act(m_mat, QStringLiteral("vr"), {{QStringLiteral("side"), mat::sideName(Side::Kirmizi)}});
}
void TfrmMain::BitBtn12Click() {
    act(m_mat, QStringLiteral("vr"), {{QStringLiteral("side"), mat::sideName(Side::Mavi)}});
}

// A declare click on a console that is not the active window brings an activation, which the
// window manager may deliver after the click: it must not wipe what the click declared.
void TfrmMain::noteDeclareClick() {
    if (isVisible() && !isActiveWindow()) m_declaredWhileInactiveMs = QDateTime::currentMSecsSinceEpoch();
}

void TfrmMain::BitBtn25Click() {
    noteDeclareClick();
    act(m_mat, QStringLiteral("declareWinner"));
}
void TfrmMain::BitBtn28Click() {
    noteDeclareClick();
    act(m_mat, QStringLiteral("declare"), {{QStringLiteral("side"), mat::sideName(Side::Kirmizi)}});
}
void TfrmMain::BitBtn29Click() {
    noteDeclareClick();
    act(m_mat, QStringLiteral("declare"), {{QStringLiteral("side"), mat::sideName(Side::Mavi)}});
}
