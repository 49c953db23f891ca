#pragma once
// The operator's console: its controls, the state of the one bout, and every operation.
#include "scoreDisplay.h"
#include "vcl/timer.h"

#include <QRect>
#include <QWidget>

class TfrmScoreboard;

// One side's award counts.
struct TTaraf {
    qint32 Yuko = 0;
    qint32 Wazaari = 0;
    qint32 Ippon = 0;
};

struct TPuantaj {
    TTaraf Kirmizi;
    TTaraf Mavi;
};

inline const QString KIRMIZI = QStringLiteral("KIRMIZI");
inline const QString MAVI = QStringLiteral("MAVİ");

class TfrmMain : public QWidget, public TScoreDisplay {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // ---- State of the bout ----------------------------------------------------------------
    TPuantaj Puantaj;
    qint32 Puan_Kirmizi = 0;
    qint32 Puan_Mavi = 0;
    qint32 Ceza_Kirmizi = 0;
    qint32 Ceza_Mavi = 0;
    bool Senshu_Kirmizi = false;
    bool Senshu_Mavi = false;
    qint32 Sure_Mac = 0;
    qint32 Sure_Ek = 0;
    qint32 SureSalise = 0;
    bool Mac_DevamEdiyor = false;

    TfrmScoreboard* frmScoreboard = nullptr;

    // ---- Controls --------------------------------------------------------------------------
    vcl::Panel* Panel1 = nullptr; // control area
    vcl::StatusBar* StatusBar1 = nullptr;
    vcl::Panel* Panel5 = nullptr; // preview area frame
    vcl::ScrollBox* ScrollBox1 = nullptr;
    vcl::Panel* Panel6 = nullptr; // preview bottom band
    vcl::Panel* Panel7 = nullptr; // preview red band
    vcl::Panel* Panel8 = nullptr; // preview blue band
    vcl::Timer* Timer1 = nullptr;
    vcl::Timer* Timer2 = nullptr;
    vcl::Timer* Timer3 = nullptr;

    vcl::Panel* Panel2 = nullptr; // red name box
    vcl::Label* Label1 = nullptr;
    vcl::SpeedButton* SpeedButton1 = nullptr;
    vcl::Edit* EditKirmiziSporcu = nullptr;
    vcl::Panel* Panel3 = nullptr; // blue name box
    vcl::Label* Label2 = nullptr;
    vcl::SpeedButton* SpeedButton2 = nullptr;
    vcl::Edit* EditMaviSporcu = nullptr;

    vcl::BitBtn* BitBtn5 = nullptr;
    vcl::BitBtn* BitBtnKirmiziYuko = nullptr;
    vcl::BitBtn* BitBtnKirmiziWazaari = nullptr;
    vcl::BitBtn* BitBtnKirmiziIppon = nullptr;
    vcl::BitBtn* BitBtn4 = nullptr;
    vcl::BitBtn* BitBtn13 = nullptr;
    vcl::BitBtn* BitBtn14 = nullptr;
    vcl::BitBtn* BitBtn15 = nullptr;
    vcl::BitBtn* BitBtn16 = nullptr;
    vcl::BitBtn* BitBtn17 = nullptr;
    vcl::BitBtn* BitBtn6 = nullptr;
    vcl::BitBtn* BitBtn11 = nullptr;
    vcl::BitBtn* BitBtnMaviYuko = nullptr;
    vcl::BitBtn* BitBtnMaviWazaari = nullptr;
    vcl::BitBtn* BitBtnMaviIppon = nullptr;
    vcl::BitBtn* BitBtn10 = nullptr;
    vcl::BitBtn* BitBtn18 = nullptr;
    vcl::BitBtn* BitBtn19 = nullptr;
    vcl::BitBtn* BitBtn20 = nullptr;
    vcl::BitBtn* BitBtn21 = nullptr;
    vcl::BitBtn* BitBtn22 = nullptr;
    vcl::BitBtn* BitBtn12 = nullptr;

    vcl::Panel* Panel4 = nullptr; // clock panel
    vcl::Label* Label3 = nullptr;
    vcl::Label* Label4 = nullptr;
    vcl::ComboBox* ComboBoxMacDakika = nullptr;
    vcl::ComboBox* ComboBoxMacSaniye = nullptr;
    vcl::ComboBox* ComboBoxEkDakika = nullptr;
    vcl::ComboBox* ComboBoxEkSaniye = nullptr;
    vcl::BitBtn* BitBtnBaslatDurdur = nullptr;
    vcl::BitBtn* BitBtnEkSureBaslatDurdur = nullptr;
    vcl::BitBtn* BitBtnScoreboard = nullptr;
    vcl::BitBtn* BitBtn24 = nullptr;
    vcl::BitBtn* BitBtn25 = nullptr;
    vcl::BitBtn* BitBtn26 = nullptr;
    vcl::BitBtn* BitBtn27 = nullptr;
    vcl::BitBtn* BitBtn28 = nullptr;
    vcl::BitBtn* BitBtn29 = nullptr;
    vcl::CheckBox* ChkSkorDuzenle = nullptr;
    QWidget* MediaPlayer1 = nullptr; // the hidden player; playing goes through the sound output
    vcl::BitBtn* BitBtn1 = nullptr;

    // Static decoration of the preview.
    vcl::Image* Image3 = nullptr;
    vcl::Label* LabelKirmiziCezaC1 = nullptr;
    vcl::Label* LabelKirmiziCezaC2 = nullptr;
    vcl::Label* LabelKirmiziCezaC3 = nullptr;
    vcl::Label* LabelKirmiziCezaC4 = nullptr;
    vcl::Label* LabelKirmiziCezaC5 = nullptr;
    vcl::Label* Label7 = nullptr;
    vcl::Image* Image1 = nullptr;
    vcl::Label* LabelMaviCezaC1 = nullptr;
    vcl::Label* LabelMaviCezaC2 = nullptr;
    vcl::Label* LabelMaviCezaC3 = nullptr;
    vcl::Label* LabelMaviCezaC4 = nullptr;
    vcl::Label* LabelMaviCezaC5 = nullptr;
    vcl::Label* Label8 = nullptr;
    vcl::Image* Image2 = nullptr;

    // ---- Shell and preview ----------------------------------------------------------------
    void FormActivate();
    void FormClose();
    void FormResize();
    void FormShow() {}
    void BitBtnScoreboardClick();
    void MoveFormToScreen(QWidget* Form, int ScreenNo);
    void LokalPanelGuncelle();
    void ResetAllThings();
    void BitBtn1Click();
    // A monitor went away: a scoreboard shown on it is hidden, the preview goes on.
    void MonitorRemoved(const QRect& bounds);

    // ---- Scoring --------------------------------------------------------------------------
    bool IsControlKeyPressed() const;
    bool EditGateOpen() const;
    void Puantaj_Sifirla();
    void Puantaj_Ekle(const QString& Taraf, const QString& PuanTipi);
    bool Puantaj_Cikar(const QString& Taraf, const QString& PuanTipi);
    bool Puantaj_EkleCikar(const QString& Taraf, const QString& PuanTipi);
    void Puantaj_Goster();
    qint32 PuanHesapla(qint32 Puan, qint32 miktar) const;
    void Senshu_Set();
    void ScoreGoster();
    void BitBtnKirmiziYukoClick();
    void BitBtnKirmiziWazaariClick();
    void BitBtnKirmiziIpponClick();
    void BitBtnMaviYukoClick();
    void BitBtnMaviWazaariClick();
    void BitBtnMaviIpponClick();

    // ---- Penalties, senshu, VR, winner ----------------------------------------------------
    qint32 CezaHesapla(qint32 CezaPuan) const;
    void CezaGoster(const QString& Renk, qint32 CezaPuan);
    void BitBtn4Click();
    void BitBtn10Click();
    void BitBtn13Click();
    void BitBtn14Click();
    void BitBtn15Click();
    void BitBtn16Click();
    void BitBtn17Click();
    void BitBtn18Click();
    void BitBtn19Click();
    void BitBtn20Click();
    void BitBtn21Click();
    void BitBtn22Click();
    void BitBtn5Click();
    void BitBtn11Click();
    void BitBtn6Click();
    void BitBtn12Click();
    QString Puantaj_Galip() const;
    void BitBtn25Click();
    void BitBtn28Click();
    void BitBtn29Click();

    // ---- Clocks ---------------------------------------------------------------------------
    static QString Fill0(qint64 Deger, int Basamak);
    static QString TimeText(qint64 seconds);
    void MacSureGoster();
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void BitBtnBaslatDurdurClick();
    void BitBtn26Click();
    void BitBtn27Click();
    void BitBtn24Click();
    void BitBtnEkSureBaslatDurdurClick();
    // Bout and extra-time durations in seconds from their boxes; throws on a bad text.
    qint32 MacSuresi() const;
    qint32 EkSuresi() const;

    // ---- Names and sound ------------------------------------------------------------------
    static QChar BuyuKHarf(QChar key);
    void EditKirmiziSporcuKeyPress(QChar& Key);
    void EditMaviSporcuKeyPress(QChar& Key);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void PlaySound(const QString& waveFile);
    // Folder of the wave files: "sesler" beside the executable.
    static QString SoundFolder();

    // ---- Keyboard and the hall's screen (formMainKeys.cpp) --------------------------------
    // Holds the screen awake exactly while a bout is in progress.
    void syncScreenAwake();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void createControls();     // formMainLayout.cpp
    void createPreview();      // formMainLayout.cpp
    void bindHandlers();       // formMain.cpp
    void installKeysAndWake(); // formMainKeys.cpp
    void createScoreboard();
    // The scoreboard, created on first need by the operations that write it.
    TfrmScoreboard& board();
    void scoreClick(const QString& side, const QString& kind, qint32 value);
    void setPenalty(const QString& side, qint32 level);
    void senshuDisplay();
    void showWinner(bool red);
    void endOfBout();
    void noteNoSound();

    QRect m_scoreboardMonitor;          // bounds of the monitor the scoreboard was placed on
    QString m_activationErrorTexts;     // duration texts whose error an activation already showed
    bool m_noSoundNoted = false;
};
