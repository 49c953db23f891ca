#include "formMainButtons.h"

#include "widgets/colors.h"

#include <QCoreApplication>

namespace console {

// The keypad scores: red on its top row, blue on its bottom row, as the console's rows lie,
// with the middle row free between the sides.
//
// Letters follow the console's rows too: red on the Q row, blue on the A row below it, each
// column one kind (Senshu, CEZA, C1, C2, C3, HC, H, VR, from the left). The Z row and the
// number row stay free, so that neither the space bar nor a digit lands on a scoring key.
//
// Clock and bout keys lie apart from the scoring keys: Space starts and pauses, "+" and "-"
// correct by a second, Ctrl+End ends the bout. The rare and weighty ones are every other
// F key, so that no two of them are neighbours; the list's two (F5, F7) sit between them and act
// only between bouts.
//
// Every button's hint says what it does; the key follows it in the tooltip and on the key card.
// Captions and hints in words are marked for the console's catalog and translated where the
// buttons are made; the karate terms and the keys stay as they are.
const std::vector<Button>& buttons() {
    using namespace widgets;
    using F = TfrmMain;
    static const std::vector<Button> table = [] {
        const QString tahoma = QStringLiteral("Tahoma");
        const auto row = [&](const QColor& c) { return FontSpec{tahoma, 15, true, c}; };
        const FontSpec inherited{tahoma, 11, false, {}};
        const QColor text = clWindowText();
        const Anchors tr = akTop | akRight;
        const Pad kp = Pad::Keypad;
        const Pad m = Pad::Main;
        // One line per button, as the console reads.
        // clang-format off
        return std::vector<Button>{
            {&F::redSenshu, "redSenshu", false, {247, 17, 74, 70}, akDefault, "Senshu", row(clRed), QT_TRANSLATE_NOOP("TfrmMain", "Kırmızıya senshu verir ya da geri alır"), &F::redSenshuClick, 2, {Qt::Key_Q, m, "Q"}},
            {&F::redYuko, "redYuko", false, {343, 17, 114, 70}, akDefault, "Yuko 1", row(clRed), QT_TRANSLATE_NOOP("TfrmMain", "Kırmızıya Yuko: 1 puan"), &F::redYukoClick, 3, {Qt::Key_7, kp, "Num 7", CtrlNote::TakesBack, Qt::Key_Home}},
            {&F::redWazaari, "redWazaari", false, {463, 17, 126, 70}, akDefault, "Waza ari 2", row(clRed), QT_TRANSLATE_NOOP("TfrmMain", "Kırmızıya Waza-ari: 2 puan"), &F::redWazaariClick, 4, {Qt::Key_8, kp, "Num 8", CtrlNote::TakesBack, Qt::Key_Up}},
            {&F::redIppon, "redIppon", false, {595, 17, 113, 70}, akDefault, "Ippon 3", row(clRed), QT_TRANSLATE_NOOP("TfrmMain", "Kırmızıya Ippon: 3 puan"), &F::redIpponClick, 5, {Qt::Key_9, kp, "Num 9", CtrlNote::TakesBack, Qt::Key_PageUp}},
            {&F::redPenaltyStep, "redPenaltyStep", false, {730, 17, 99, 70}, akDefault, QT_TRANSLATE_NOOP("TfrmMain", "CEZA"), row(clRed), QT_TRANSLATE_NOOP("TfrmMain", "Kırmızının cezasını bir basamak artırır"), &F::redPenaltyStepClick, 6, {Qt::Key_W, m, "W", CtrlNote::Lowers}},
            {&F::redC1, "redC1", false, {835, 17, 45, 70}, akDefault, "C1 >", row(clFuchsia), QT_TRANSLATE_NOOP("TfrmMain", "Kırmızıya C1 cezası"), &F::redC1Click, 7, {Qt::Key_E, m, "E"}},
            {&F::redC2, "redC2", false, {886, 18, 45, 69}, akDefault, "C2 >", row(clFuchsia), QT_TRANSLATE_NOOP("TfrmMain", "Kırmızıya C2 cezası"), &F::redC2Click, 8, {Qt::Key_R, m, "R"}},
            {&F::redC3, "redC3", false, {935, 18, 45, 69}, akDefault, "C3 >", row(clFuchsia), QT_TRANSLATE_NOOP("TfrmMain", "Kırmızıya C3 cezası"), &F::redC3Click, 9, {Qt::Key_T, m, "T"}},
            {&F::redHC, "redHC", false, {986, 18, 45, 69}, akDefault, "HC >", row(clFuchsia), QT_TRANSLATE_NOOP("TfrmMain", "Kırmızıya HC cezası"), &F::redHCClick, 10, {Qt::Key_Y, m, "Y"}},
            {&F::redH, "redH", false, {1037, 17, 45, 70}, akDefault, "H", row(clFuchsia), QT_TRANSLATE_NOOP("TfrmMain", "Kırmızıya H cezası"), &F::redHClick, 11, {Qt::Key_U, m, "U"}},
            {&F::redVr, "redVr", false, {1098, 17, 90, 70}, akDefault, "VR", row(clRed), QT_TRANSLATE_NOOP("TfrmMain", "Kırmızının VR işaretini açar ya da kapatır"), &F::redVrClick, 12, {Qt::Key_I, m, "I"}},
            {&F::blueSenshu, "blueSenshu", false, {247, 93, 74, 70}, akDefault, "Senshu", row(clBlue), QT_TRANSLATE_NOOP("TfrmMain", "Maviye senshu verir ya da geri alır"), &F::blueSenshuClick, 13, {Qt::Key_A, m, "A"}},
            {&F::blueYuko, "blueYuko", false, {343, 93, 114, 70}, akDefault, "Yuko 1", row(clBlue), QT_TRANSLATE_NOOP("TfrmMain", "Maviye Yuko: 1 puan"), &F::blueYukoClick, 14, {Qt::Key_1, kp, "Num 1", CtrlNote::TakesBack, Qt::Key_End}},
            {&F::blueWazaari, "blueWazaari", false, {463, 93, 126, 70}, akDefault, "Waza ari 2", row(clBlue), QT_TRANSLATE_NOOP("TfrmMain", "Maviye Waza-ari: 2 puan"), &F::blueWazaariClick, 15, {Qt::Key_2, kp, "Num 2", CtrlNote::TakesBack, Qt::Key_Down}},
            {&F::blueIppon, "blueIppon", false, {595, 93, 113, 70}, akDefault, "Ippon 3", row(clBlue), QT_TRANSLATE_NOOP("TfrmMain", "Maviye Ippon: 3 puan"), &F::blueIpponClick, 16, {Qt::Key_3, kp, "Num 3", CtrlNote::TakesBack, Qt::Key_PageDown}},
            {&F::bluePenaltyStep, "bluePenaltyStep", false, {730, 93, 99, 70}, akDefault, QT_TRANSLATE_NOOP("TfrmMain", "CEZA"), row(clBlue), QT_TRANSLATE_NOOP("TfrmMain", "Mavinin cezasını bir basamak artırır"), &F::bluePenaltyStepClick, 17, {Qt::Key_S, m, "S", CtrlNote::Lowers}},
            {&F::blueC1, "blueC1", false, {835, 93, 45, 70}, akDefault, "C1 >", row(clTeal), QT_TRANSLATE_NOOP("TfrmMain", "Maviye C1 cezası"), &F::blueC1Click, 18, {Qt::Key_D, m, "D"}},
            {&F::blueC2, "blueC2", false, {886, 94, 45, 69}, akDefault, "C2 >", row(clTeal), QT_TRANSLATE_NOOP("TfrmMain", "Maviye C2 cezası"), &F::blueC2Click, 19, {Qt::Key_F, m, "F"}},
            {&F::blueC3, "blueC3", false, {935, 94, 45, 69}, akDefault, "C3 >", row(clTeal), QT_TRANSLATE_NOOP("TfrmMain", "Maviye C3 cezası"), &F::blueC3Click, 20, {Qt::Key_G, m, "G"}},
            {&F::blueHC, "blueHC", false, {986, 94, 45, 69}, akDefault, "HC >", row(clTeal), QT_TRANSLATE_NOOP("TfrmMain", "Maviye HC cezası"), &F::blueHCClick, 21, {Qt::Key_H, m, "H"}},
            {&F::blueH, "blueH", false, {1037, 93, 45, 70}, akDefault, "H", row(clTeal), QT_TRANSLATE_NOOP("TfrmMain", "Maviye H cezası"), &F::blueHClick, 22, {Qt::Key_J, m, "J"}},
            {&F::blueVr, "blueVr", false, {1098, 93, 90, 70}, akDefault, "VR", row(clBlue), QT_TRANSLATE_NOOP("TfrmMain", "Mavinin VR işaretini açar ya da kapatır"), &F::blueVrClick, 23, {Qt::Key_K, m, "K"}},

            {&F::startButton, "startButton", true, {184, 8, 121, 66}, akDefault, QT_TRANSLATE_NOOP("TfrmMain", "B A Ş L A T"), {tahoma, 15, true, clGreen}, QT_TRANSLATE_NOOP("TfrmMain", "Maçı başlatır, durdurur ya da sürdürür"), &F::startClick, 28, {Qt::Key_Space, m, "Space"}},
            {&F::extraStartButton, "extraStartButton", true, {184, 80, 121, 25}, akDefault, QT_TRANSLATE_NOOP("TfrmMain", "BAŞLAT"), {tahoma, 12, false, text}, QT_TRANSLATE_NOOP("TfrmMain", "Ek süreyi başlatır ya da durdurur"), &F::extraStartClick, 29, {Qt::Key_F4, m, "F4"}},
            {&F::boardButton, "boardButton", true, {1039, 8, 121, 57}, tr, QT_TRANSLATE_NOOP("TfrmMain", "Scoreboard Aç / Kapa"), inherited, QT_TRANSLATE_NOOP("TfrmMain", "Skor tablosu penceresini gösterir ya da gizler"), &F::boardClick, 30, {Qt::Key_F2, m, "F2"}},
            {&F::endBoutButton, "endBoutButton", true, {919, 71, 114, 34}, tr, QT_TRANSLATE_NOOP("TfrmMain", "Maçı Bitir"), {tahoma, 11, false, clBlack}, QT_TRANSLATE_NOOP("TfrmMain", "Maçı hemen bitirir; yalnız Ctrl ile"), &F::endBoutClick, 31, {Qt::Key_End, m, "Ctrl+End", CtrlNote::Needed}},
            {&F::declareWinnerButton, "declareWinnerButton", true, {343, 8, 146, 97}, akDefault, QT_TRANSLATE_NOOP("TfrmMain", "GALİBİ İLAN ET"), {tahoma, 11, true, clGreen}, QT_TRANSLATE_NOOP("TfrmMain", "Galibi skora göre ilan eder"), &F::declareWinnerClick, 32, {Qt::Key_F8, m, "F8"}},
            {&F::plusSecondButton, "plusSecondButton", true, {65, 44, 48, 25}, akDefault, "+", inherited, QT_TRANSLATE_NOOP("TfrmMain", "Saniye Ekle"), &F::plusSecondClick, 33, {Qt::Key_Plus, m, "+"}},
            {&F::minusSecondButton, "minusSecondButton", true, {119, 44, 48, 25}, akDefault, "-", inherited, QT_TRANSLATE_NOOP("TfrmMain", "Saniye Çıkar"), &F::minusSecondClick, 34, {Qt::Key_Minus, m, "-"}},
            {&F::declareRedButton, "declareRedButton", true, {496, 8, 137, 49}, akDefault, QT_TRANSLATE_NOOP("TfrmMain", "KIRMIZI GALİP İLAN ET"), {tahoma, 11, false, clRed}, QT_TRANSLATE_NOOP("TfrmMain", "Kırmızıyı galip ilan eder"), &F::declareRedClick, 35, {Qt::Key_F6, m, "F6"}},
            {&F::declareBlueButton, "declareBlueButton", true, {495, 56, 137, 49}, akDefault, QT_TRANSLATE_NOOP("TfrmMain", "MAVİ GALİP İLAN ET"), {tahoma, 11, false, clNavy}, QT_TRANSLATE_NOOP("TfrmMain", "Maviyi galip ilan eder"), &F::declareBlueClick, 36, {Qt::Key_F10, m, "F10"}},
            {&F::clearBoardButton, "clearBoardButton", false, {1055, 241, 121, 32}, tr, QT_TRANSLATE_NOOP("TfrmMain", "Scoreboard Temizle"), inherited, QT_TRANSLATE_NOOP("TfrmMain", "Skor tablosunu temizler; isimler AKA ve AO olur"), &F::clearBoardClick, 38, {Qt::Key_F12, m, "F12"}},
            {&F::listButton, "listButton", true, {779, 8, 121, 41}, tr, QT_TRANSLATE_NOOP("TfrmMain", "Maç listesi"), inherited, QT_TRANSLATE_NOOP("TfrmMain", "Maç listesini açar (maçlar arasında)"), &F::listClick, 39, {Qt::Key_F5, m, "F5"}},
            {&F::nextBoutButton, "nextBoutButton", true, {909, 8, 121, 41}, tr, QT_TRANSLATE_NOOP("TfrmMain", "Sonraki maç"), inherited, QT_TRANSLATE_NOOP("TfrmMain", "Listeden sıradaki maçı yükler (maçlar arasında)"), &F::nextBoutClick, 40, {Qt::Key_F7, m, "F7"}},
        };
        // clang-format on
    }();
    return table;
}

const std::vector<OtherKey>& otherKeys() {
    static const std::vector<OtherKey> table{
        {Qt::Key_F1, OtherKey::KeyCard, "F1", QT_TRANSLATE_NOOP("TfrmMain", "Bu tuş kartını açar")},
        {Qt::Key_F9, OtherKey::Settings, "F9", QT_TRANSLATE_NOOP("TfrmMain", "Ayarları açar")},
        {0, OtherKey::None, "Enter",
         QT_TRANSLATE_NOOP("TfrmMain", "İsim kutusunda: ismi skor tablosuna gönderir")},
        {0, OtherKey::None, "Esc",
         QT_TRANSLATE_NOOP("TfrmMain", "Kutudan çıkar; tuşlar yeniden düğmelerindir")},
        {0, OtherKey::None, "Tab",
         QT_TRANSLATE_NOOP("TfrmMain", "Skor tablosunda: konsolun isim kutusuna döner")},
        {0, OtherKey::None, "Alt+F4",
         QT_TRANSLATE_NOOP("TfrmMain", "Konsolu kapatır; maç sürerken önce sorar")},
    };
    return table;
}

} // namespace console
