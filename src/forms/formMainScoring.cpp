// The console's scoring buttons: each is one call into the mat, with the Ctrl of its click.
#include "act.h"
#include "formMain.h"

#include <QDateTime>

using core::Award;
using core::Side;

void TfrmMain::showScoreCounts() {
    const auto yuko = [](qint32 n) { return QStringLiteral("Yuko 1 (%1)").arg(n); };
    const auto waza = [](qint32 n) { return QStringLiteral("Waza ari 2 (%1)").arg(n); };
    const auto ippon = [](qint32 n) { return QStringLiteral("Ippon 3 (%1)").arg(n); };
    const TPuantaj& p = m_mat.bout().Puantaj;
    redYuko->setCaption(yuko(p.Kirmizi.Yuko));
    redWazaari->setCaption(waza(p.Kirmizi.Wazaari));
    redIppon->setCaption(ippon(p.Kirmizi.Ippon));
    blueYuko->setCaption(yuko(p.Mavi.Yuko));
    blueWazaari->setCaption(waza(p.Mavi.Wazaari));
    blueIppon->setCaption(ippon(p.Mavi.Ippon));
}

void TfrmMain::redYukoClick(bool ctrl) {
    act(m_mat, QStringLiteral("point"),
        {{QStringLiteral("side"), mat::sideName(Side::Kirmizi)},
         {QStringLiteral("award"), mat::awardName(Award::Yuko)},
         {QStringLiteral("ctrl"), ctrl}});
}
void TfrmMain::redWazaariClick(bool ctrl) {
    act(m_mat, QStringLiteral("point"),
        {{QStringLiteral("side"), mat::sideName(Side::Kirmizi)},
         {QStringLiteral("award"), mat::awardName(Award::Wazaari)},
         {QStringLiteral("ctrl"), ctrl}});
}
void TfrmMain::redIpponClick(bool ctrl) {
    act(m_mat, QStringLiteral("point"),
        {{QStringLiteral("side"), mat::sideName(Side::Kirmizi)},
         {QStringLiteral("award"), mat::awardName(Award::Ippon)},
         {QStringLiteral("ctrl"), ctrl}});
}
void TfrmMain::blueYukoClick(bool ctrl) {
    act(m_mat, QStringLiteral("point"),
        {{QStringLiteral("side"), mat::sideName(Side::Mavi)},
         {QStringLiteral("award"), mat::awardName(Award::Yuko)},
         {QStringLiteral("ctrl"), ctrl}});
}
void TfrmMain::blueWazaariClick(bool ctrl) {
    act(m_mat, QStringLiteral("point"),
        {{QStringLiteral("side"), mat::sideName(Side::Mavi)},
         {QStringLiteral("award"), mat::awardName(Award::Wazaari)},
         {QStringLiteral("ctrl"), ctrl}});
}
void TfrmMain::blueIpponClick(bool ctrl) {
    act(m_mat, QStringLiteral("point"),
        {{QStringLiteral("side"), mat::sideName(Side::Mavi)},
         {QStringLiteral("award"), mat::awardName(Award::Ippon)},
         {QStringLiteral("ctrl"), ctrl}});
}

void TfrmMain::redPenaltyStepClick(bool ctrl) {
    act(m_mat, QStringLiteral("penaltyStep"),
        {{QStringLiteral("side"), mat::sideName(Side::Kirmizi)}, {QStringLiteral("ctrl"), ctrl}});
}
void TfrmMain::bluePenaltyStepClick(bool ctrl) {
    act(m_mat, QStringLiteral("penaltyStep"),
        {{QStringLiteral("side"), mat::sideName(Side::Mavi)}, {QStringLiteral("ctrl"), ctrl}});
}
void TfrmMain::redC1Click(bool) {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Kirmizi)}, {QStringLiteral("level"), 1}});
}
void TfrmMain::redC2Click(bool) {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Kirmizi)}, {QStringLiteral("level"), 2}});
}
void TfrmMain::redC3Click(bool) {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Kirmizi)}, {QStringLiteral("level"), 3}});
}
void TfrmMain::redHCClick(bool) {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Kirmizi)}, {QStringLiteral("level"), 4}});
}
void TfrmMain::redHClick(bool) {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Kirmizi)}, {QStringLiteral("level"), 5}});
}
void TfrmMain::blueC1Click(bool) {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Mavi)}, {QStringLiteral("level"), 1}});
}
void TfrmMain::blueC2Click(bool) {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Mavi)}, {QStringLiteral("level"), 2}});
}
void TfrmMain::blueC3Click(bool) {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Mavi)}, {QStringLiteral("level"), 3}});
}
void TfrmMain::blueHCClick(bool) {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Mavi)}, {QStringLiteral("level"), 4}});
}
void TfrmMain::blueHClick(bool) {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Mavi)}, {QStringLiteral("level"), 5}});
}

void TfrmMain::redSenshuClick(bool) {
    act(m_mat, QStringLiteral("senshu"), {{QStringLiteral("side"), mat::sideName(Side::Kirmizi)}});
}
void TfrmMain::blueSenshuClick(bool) {
    act(m_mat, QStringLiteral("senshu"), {{QStringLiteral("side"), mat::sideName(Side::Mavi)}});
}
void TfrmMain::redVrClick(bool) {
    act(m_mat, QStringLiteral("vr"), {{QStringLiteral("side"), mat::sideName(Side::Kirmizi)}});
}
void TfrmMain::blueVrClick(bool) {
    act(m_mat, QStringLiteral("vr"), {{QStringLiteral("side"), mat::sideName(Side::Mavi)}});
}

// A declare click on a console that is not the active window brings an activation, which the
// window manager may deliver after the click: it must not wipe what the click declared.
void TfrmMain::noteDeclareClick() {
    if (isVisible() && !isActiveWindow()) m_declaredWhileInactiveMs = QDateTime::currentMSecsSinceEpoch();
}

void TfrmMain::declareWinnerClick(bool) {
    noteDeclareClick();
    act(m_mat, QStringLiteral("declareWinner"));
}
void TfrmMain::declareRedClick(bool) {
    noteDeclareClick();
    act(m_mat, QStringLiteral("declare"), {{QStringLiteral("side"), mat::sideName(Side::Kirmizi)}});
}
void TfrmMain::declareBlueClick(bool) {
    noteDeclareClick();
    act(m_mat, QStringLiteral("declare"), {{QStringLiteral("side"), mat::sideName(Side::Mavi)}});
}
