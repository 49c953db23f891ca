// The bout clock, with tenths in its last second, and the extra-time clock.
#include "formMain.h"

#include "formScoreboard.h"

#include "platform/convert.h"
#include "platform/errors.h"

#include <limits>

namespace {

// One duration box: a whole number that is not negative.
qint64 durationPart(const QString& text) {
    const int v = platform::StrToInt(text);
    if (v < 0)
        throw platform::ConvertError(QStringLiteral("'%1' is not a valid duration: it must not be negative")
                                         .arg(platform::quotedInMessage(text)));
    return v;
}

qint32 duration(const QString& minutes, const QString& seconds) {
    const qint64 total = durationPart(minutes) * 60 + durationPart(seconds);
    if (total > std::numeric_limits<qint32>::max())
        throw platform::ConvertError(
            QStringLiteral("'%1:%2' is not a valid duration: it is too long to count in seconds")
                .arg(platform::quotedInMessage(minutes), platform::quotedInMessage(seconds)));
    return qint32(total);
}

} // namespace

qint32 TfrmMain::MacSuresi() const {
    return duration(ComboBoxMacDakika->text(), ComboBoxMacSaniye->text());
}

qint32 TfrmMain::EkSuresi() const {
    return duration(ComboBoxEkDakika->text(), ComboBoxEkSaniye->text());
}

// ---- Bout clock ----------------------------------------------------------------------------

void TfrmMain::BitBtnBaslatDurdurClick() {
    if (bout.Mac_DevamEdiyor) {
        bout.DurdurDevam();
        return;
    }
    // Both durations are read first: a bad one stops the start before anything changes.
    const qint32 d = MacSuresi();
    ResetAllThings();
    if (!frmScoreboard || !frmScoreboard->isVisible()) BitBtnScoreboardClick();
    bout.Baslat(d);
}

void TfrmMain::BitBtn26Click() {
    bout.SaniyeEkle();
}
void TfrmMain::BitBtn27Click() {
    bout.SaniyeCikar();
}
void TfrmMain::BitBtn24Click() {
    bout.MaciBitir(IsControlKeyPressed());
}

// ---- Extra-time clock ----------------------------------------------------------------------

void TfrmMain::BitBtnEkSureBaslatDurdurClick() {
    if (!bout.EkSureDugmesiCalisir()) return;
    if (bout.ekPhase() == core::Phase::Rest) {
        bout.EkSureBaslat(EkSuresi());
    } else {
        bout.EkSureDurdur();
        bout.EkSureYukle(EkSuresi());
    }
}
