// The console's scoring buttons: each is one call into the mat, with the Ctrl of its click.
#include "act.h"
#include "formMain.h"

#include <QDateTime>

using core::Award;
using core::Side;

// Rewrites the six captions from the mat's current bout, so it has to be called again after the
// counts change. The bracket holds how many awards were given, not points: two ippon read "Ippon 3
// (2)", though they are worth six.
void TfrmMain::showScoreCounts() {
    const auto yuko = [](qint32 n) { return QStringLiteral("Yuko 1 (%1)").arg(n); };
    const auto waza = [](qint32 n) { return QStringLiteral("Waza ari 2 (%1)").arg(n); };
    const auto ippon = [](qint32 n) { return QStringLiteral("Ippon 3 (%1)").arg(n); };
    // A reference into the mat's bout, used only within this call; nothing is cached on the form.
    const AwardCounts& p = m_mat.bout().awards;
    redYuko->setCaption(yuko(p.red.Yuko));
    redWazaari->setCaption(waza(p.red.Wazaari));
    redIppon->setCaption(ippon(p.red.Ippon));
    blueYuko->setCaption(yuko(p.blue.Yuko));
    blueWazaari->setCaption(waza(p.blue.Wazaari));
    blueIppon->setCaption(ippon(p.blue.Ippon));
}

// Mouse and keyboard both end up here, with ctrl taken from the click or from the key event. It is
// sent even when false, and the mat decides what it means; no score is worked out or drawn here.
void TfrmMain::redYukoClick(bool ctrl) {
    act(m_mat, QStringLiteral("point"),
        {{QStringLiteral("side"), mat::sideName(Side::Red)},
         {QStringLiteral("award"), mat::awardName(Award::Yuko)},
         {QStringLiteral("ctrl"), ctrl}});
}
// Side and award travel as the mat's own names, from sideName and awardName, so their spelling is
// kept in one place.
void TfrmMain::redWazaariClick(bool ctrl) {
    act(m_mat, QStringLiteral("point"),
        {{QStringLiteral("side"), mat::sideName(Side::Red)},
         {QStringLiteral("award"), mat::awardName(Award::Wazaari)},
         {QStringLiteral("ctrl"), ctrl}});
}
void TfrmMain::redIpponClick(bool ctrl) {
    act(m_mat, QStringLiteral("point"),
        {{QStringLiteral("side"), mat::sideName(Side::Red)},
         {QStringLiteral("award"), mat::awardName(Award::Ippon)},
         {QStringLiteral("ctrl"), ctrl}});
}
// The blue handlers differ from the red ones only in the side they send, so a change to one
// belongs in its twin as well.
void TfrmMain::blueYukoClick(bool ctrl) {
    act(m_mat, QStringLiteral("point"),
        {{QStringLiteral("side"), mat::sideName(Side::Blue)},
         {QStringLiteral("award"), mat::awardName(Award::Yuko)},
         {QStringLiteral("ctrl"), ctrl}});
}
void TfrmMain::blueWazaariClick(bool ctrl) {
    act(m_mat, QStringLiteral("point"),
        {{QStringLiteral("side"), mat::sideName(Side::Blue)},
         {QStringLiteral("award"), mat::awardName(Award::Wazaari)},
         {QStringLiteral("ctrl"), ctrl}});
}
void TfrmMain::blueIpponClick(bool ctrl) {
    act(m_mat, QStringLiteral("point"),
        {{QStringLiteral("side"), mat::sideName(Side::Blue)},
         {QStringLiteral("award"), mat::awardName(Award::Ippon)},
         {QStringLiteral("ctrl"), ctrl}});
}

// Sends a step, not a level: the mat has to work out the new level from the present one, and ctrl
// goes along to change what the step does.
void TfrmMain::redPenaltyStepClick(bool ctrl) {
    act(m_mat, QStringLiteral("penaltyStep"),
        {{QStringLiteral("side"), mat::sideName(Side::Red)}, {QStringLiteral("ctrl"), ctrl}});
}
void TfrmMain::bluePenaltyStepClick(bool ctrl) {
    act(m_mat, QStringLiteral("penaltyStep"),
        {{QStringLiteral("side"), mat::sideName(Side::Blue)}, {QStringLiteral("ctrl"), ctrl}});
}
// Unlike the step button this names its level outright. The click's Ctrl is ignored, so a Ctrl
// click does the same as a plain one.
void TfrmMain::redC1Click(bool) {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Red)}, {QStringLiteral("level"), 1}});
}
void TfrmMain::redC2Click(bool) {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Red)}, {QStringLiteral("level"), 2}});
}
void TfrmMain::redC3Click(bool) {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Red)}, {QStringLiteral("level"), 3}});
}
// The levels run on from the C buttons: C1 to C3 send 1 to 3, HC sends 4 and H sends 5. The blue
// buttons use the same numbers.
void TfrmMain::redHCClick(bool) {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Red)}, {QStringLiteral("level"), 4}});
}
void TfrmMain::redHClick(bool) {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Red)}, {QStringLiteral("level"), 5}});
}
void TfrmMain::blueC1Click(bool) {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Blue)}, {QStringLiteral("level"), 1}});
}
void TfrmMain::blueC2Click(bool) {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Blue)}, {QStringLiteral("level"), 2}});
}
void TfrmMain::blueC3Click(bool) {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Blue)}, {QStringLiteral("level"), 3}});
}
void TfrmMain::blueHCClick(bool) {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Blue)}, {QStringLiteral("level"), 4}});
}
void TfrmMain::blueHClick(bool) {
    act(m_mat, QStringLiteral("penalty"),
        {{QStringLiteral("side"), mat::sideName(Side::Blue)}, {QStringLiteral("level"), 5}});
}

// No on or off is sent, so what a second click does is for the mat to settle. The same holds for
// the vr buttons.
void TfrmMain::redSenshuClick(bool) {
    act(m_mat, QStringLiteral("senshu"), {{QStringLiteral("side"), mat::sideName(Side::Red)}});
}
void TfrmMain::blueSenshuClick(bool) {
    act(m_mat, QStringLiteral("senshu"), {{QStringLiteral("side"), mat::sideName(Side::Blue)}});
}
void TfrmMain::redVrClick(bool) {
    act(m_mat, QStringLiteral("vr"), {{QStringLiteral("side"), mat::sideName(Side::Red)}});
}
void TfrmMain::blueVrClick(bool) {
    act(m_mat, QStringLiteral("vr"), {{QStringLiteral("side"), mat::sideName(Side::Blue)}});
}

// A declare click on a console that is not the active window brings an activation, which the
// window manager may deliver after the click: it must not wipe what the click declared.
void TfrmMain::noteDeclareClick() {
    // A hidden console, or one already active, is left out, since a click there brings no such
    // activation. Only the time is noted, in wall-clock milliseconds; a later declare click
    // overwrites it.
    if (isVisible() && !isActiveWindow()) m_declaredWhileInactiveMs = QDateTime::currentMSecsSinceEpoch();
}

// The time is noted before the action, so it is already there if the activation arrives while act
// is running. No side is sent: the mat has to find the winner from the bout.
void TfrmMain::declareWinnerClick(bool) {
    noteDeclareClick();
    act(m_mat, QStringLiteral("declareWinner"));
}
// Here the operator names the winner, so the side goes with the call. The note comes first, as in
// declareWinnerClick.
void TfrmMain::declareRedClick(bool) {
    noteDeclareClick();
    act(m_mat, QStringLiteral("declare"), {{QStringLiteral("side"), mat::sideName(Side::Red)}});
}
void TfrmMain::declareBlueClick(bool) {
    noteDeclareClick();
    act(m_mat, QStringLiteral("declare"), {{QStringLiteral("side"), mat::sideName(Side::Blue)}});
}
