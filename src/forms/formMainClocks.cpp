// The bout clock, with tenths in its last second, and the extra-time clock.
#include "formMain.h"

#include "formScoreboard.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "vcl/colors.h"

#include <limits>

namespace {

const QString kBaslat = QStringLiteral("B A Ş L A T");
const QString kDurdur = QStringLiteral("D U R D U R");
const QString kDevam = QStringLiteral("D E V A M");
const QString kEkBaslat = QStringLiteral("BAŞLAT");
const QString kEkDurdur = QStringLiteral("DURDUR");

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

QString TfrmMain::Fill0(qint64 Deger, int Basamak) {
    const QString s = QString::number(Deger);
    if (s.size() < Basamak) return QString(Basamak - s.size(), QLatin1Char('0')) + s;
    return s.left(Basamak);
}

QString TfrmMain::TimeText(qint64 seconds) {
    const qint64 m = seconds / 60, s = seconds % 60;
    if (m >= 0 && m < 100 && s >= 0) {
        // Every tick writes it: built in place, one allocation instead of four.
        QString t(5, Qt::Uninitialized);
        QChar* c = t.data();
        c[0] = QLatin1Char(char('0' + m / 10));
        c[1] = QLatin1Char(char('0' + m % 10));
        c[2] = QLatin1Char(':');
        c[3] = QLatin1Char(char('0' + s / 10));
        c[4] = QLatin1Char(char('0' + s % 10));
        return t;
    }
    return Fill0(m, 2) + QLatin1Char(':') + Fill0(s, 2);
}

qint32 TfrmMain::MacSuresi() const { return duration(ComboBoxMacDakika->text(), ComboBoxMacSaniye->text()); }

qint32 TfrmMain::EkSuresi() const { return duration(ComboBoxEkDakika->text(), ComboBoxEkSaniye->text()); }

// ---- Bout clock ----------------------------------------------------------------------------

void TfrmMain::MacSureGoster() {
    const bool ends = Sure_Mac <= 0 && Mac_DevamEdiyor;
    if (ends) {
        // The bout's time is out, and with it the tenths of its last second.
        Timer2->setEnabled(false);
        SureSalise = 0;
    }
    if (frmScoreboard) {
        vcl::Panel* saat = frmScoreboard->PanelMacSaat;
        saat->setCaption(TimeText(Sure_Mac));
        const QString state = BitBtnBaslatDurdur->caption();
        const bool stopped = state == kBaslat || state == kDevam;
        saat->setFontColor(stopped ? vcl::clWhite : Sure_Mac > 15 ? vcl::clYellow : vcl::clRed);
        if (Sure_Mac <= 1 && SureSalise >= 0) {
            if (SureSalise == 10)
                saat->setCaption(saat->caption() + QStringLiteral(".10"));
            else
                saat->setCaption(QStringLiteral("00:00.") + QString::number(SureSalise));
        }
    }
    LokalPanelGuncelle();
    if (Sure_Mac == 15) PlaySound(QStringLiteral("buzzer.wav"));
    if (ends) endOfBout();
}

// Runs once per bout: only a bout in progress can end.
void TfrmMain::endOfBout() {
    Timer1->setEnabled(false);
    Mac_DevamEdiyor = false;
    syncScreenAwake();
    BitBtnBaslatDurdur->setCaption(kBaslat);
    BitBtnBaslatDurdur->setFontColor(vcl::clGreen);
    if (frmScoreboard) {
        frmScoreboard->PanelMacSaat->setFontColor(vcl::clWhite);
        frmScoreboard->PanelKirmiziVR->hide();
        frmScoreboard->PanelMaviVR->hide();
    }
    LokalPanelGuncelle();
    PlaySound(QStringLiteral("buzzertwice.wav"));
}

void TfrmMain::Timer1Timer() {
    if (Sure_Mac > 0) --Sure_Mac;
    if (Sure_Mac == 1) {
        SureSalise = 10;
        Timer2->setEnabled(true);
    }
    MacSureGoster();
}

void TfrmMain::Timer2Timer() {
    if (SureSalise > 0) --SureSalise;
    if (SureSalise <= 0) Timer2->setEnabled(false);
    MacSureGoster();
}

void TfrmMain::BitBtnBaslatDurdurClick() {
    if (Mac_DevamEdiyor) {
        // Pause and resume keep the rest of the running second: the bout's time stays exact.
        if (Timer1->enabled()) {
            Timer1->pause();
            Timer2->pause();
        } else {
            Timer1->resume();
            if (SureSalise > 0 && Timer2->hasPausedRest()) Timer2->resume();
        }
    } else {
        const qint32 d = MacSuresi(); // a bad duration stops the start before anything changes
        ResetAllThings();
        if (!frmScoreboard || !frmScoreboard->isVisible()) BitBtnScoreboardClick();
        Sure_Mac = d;
        Mac_DevamEdiyor = true;
        MacSureGoster();
        if (!Mac_DevamEdiyor) return; // a bout of no time is over as soon as it starts
        Timer1->setEnabled(true);
        syncScreenAwake();
    }
    if (Timer1->enabled()) {
        BitBtnBaslatDurdur->setCaption(kDurdur);
        BitBtnBaslatDurdur->setFontColor(vcl::clRed);
        MacSureGoster();
        board().PanelEkSaat->hide();
        Timer3->setEnabled(false);
        ChkSkorDuzenle->setChecked(false);
        LokalPanelGuncelle();
        PlaySound(QStringLiteral("baslat.wav"));
    } else {
        BitBtnBaslatDurdur->setCaption(Mac_DevamEdiyor ? kDevam : kBaslat);
        BitBtnBaslatDurdur->setFontColor(vcl::clGreen);
        board().PanelMacSaat->setFontColor(vcl::clWhite);
        LokalPanelGuncelle();
        PlaySound(QStringLiteral("durdur.wav"));
    }
}

void TfrmMain::BitBtn26Click() {
    if (!Mac_DevamEdiyor) return;
    if (Sure_Mac < std::numeric_limits<qint32>::max()) ++Sure_Mac;
    MacSureGoster();
}

void TfrmMain::BitBtn27Click() {
    if (!Mac_DevamEdiyor) return;
    if (Sure_Mac > 0) --Sure_Mac;
    MacSureGoster();
}

void TfrmMain::BitBtn24Click() {
    if (!Mac_DevamEdiyor || !IsControlKeyPressed()) return;
    BitBtnBaslatDurdur->setCaption(kBaslat);
    BitBtnBaslatDurdur->setFontColor(vcl::clGreen);
    Sure_Mac = 0;
    MacSureGoster(); // the end of the bout, with its one buzzer
    Timer1->setEnabled(false);
    Mac_DevamEdiyor = false;
    LokalPanelGuncelle();
}

// ---- Extra-time clock ----------------------------------------------------------------------

void TfrmMain::BitBtnEkSureBaslatDurdurClick() {
    const QString state = BitBtnBaslatDurdur->caption();
    if (state != kBaslat && state != kDevam) return;
    if (BitBtnEkSureBaslatDurdur->caption() == kEkBaslat) {
        Sure_Ek = EkSuresi();
        board().PanelEkSaat->setCaption(TimeText(Sure_Ek));
        board().PanelEkSaat->show();
        BitBtnEkSureBaslatDurdur->setCaption(kEkDurdur);
        LokalPanelGuncelle();
        Timer3->setEnabled(true);
    } else {
        // Stopping always works; only then is the duration read again, which may fail.
        BitBtnEkSureBaslatDurdur->setCaption(kEkBaslat);
        Timer3->setEnabled(false);
        board().PanelEkSaat->hide();
        LokalPanelGuncelle();
        Sure_Ek = EkSuresi();
        board().PanelEkSaat->setCaption(TimeText(Sure_Ek));
        LokalPanelGuncelle();
    }
}

void TfrmMain::Timer3Timer() {
    if (Sure_Ek > 0) --Sure_Ek;
    if (frmScoreboard) {
        frmScoreboard->PanelEkSaat->setCaption(TimeText(Sure_Ek));
        LokalPanelGuncelle();
    }
    if (Sure_Ek <= 0) {
        Timer3->setEnabled(false);
        PlaySound(QStringLiteral("durdur.wav"));
    }
}
