// The rules: points, penalties, senshu, VR marks and the winner.
#include "formMain.h"

#include "formScoreboard.h"
#include "platform/keys.h"

#include <algorithm>
#include <limits>

namespace {

TTaraf& side(TPuantaj& p, const QString& taraf) { return taraf == KIRMIZI ? p.Kirmizi : p.Mavi; }

qint32& count(TTaraf& t, const QString& kind) {
    if (kind == QLatin1String("YUKO")) return t.Yuko;
    if (kind == QLatin1String("WAZAARI")) return t.Wazaari;
    return t.Ippon;
}

} // namespace

bool TfrmMain::IsControlKeyPressed() const { return platform::isControlDown(); }

// While a bout runs everything can be scored; after it only with the correction box ticked.
bool TfrmMain::EditGateOpen() const { return Mac_DevamEdiyor || ChkSkorDuzenle->isChecked(); }

// ---- Points --------------------------------------------------------------------------------

void TfrmMain::Puantaj_Sifirla() { Puantaj = TPuantaj{}; }

void TfrmMain::Puantaj_Ekle(const QString& Taraf, const QString& PuanTipi) {
    qint32& c = count(side(Puantaj, Taraf), PuanTipi);
    if (c < std::numeric_limits<qint32>::max()) ++c;
}

bool TfrmMain::Puantaj_Cikar(const QString& Taraf, const QString& PuanTipi) {
    qint32& c = count(side(Puantaj, Taraf), PuanTipi);
    if (c <= 0) return false;
    --c;
    return true;
}

bool TfrmMain::Puantaj_EkleCikar(const QString& Taraf, const QString& PuanTipi) {
    bool accepted = true;
    if (IsControlKeyPressed())
        accepted = Puantaj_Cikar(Taraf, PuanTipi);
    else
        Puantaj_Ekle(Taraf, PuanTipi);
    Puantaj_Goster();
    return accepted;
}

void TfrmMain::Puantaj_Goster() {
    const auto yuko = [](qint32 n) { return QStringLiteral("Yuko 1 (%1)").arg(n); };
    const auto waza = [](qint32 n) { return QStringLiteral("Waza ari 2 (%1)").arg(n); };
    const auto ippon = [](qint32 n) { return QStringLiteral("Ippon 3 (%1)").arg(n); };
    BitBtnKirmiziYuko->setCaption(yuko(Puantaj.Kirmizi.Yuko));
    BitBtnKirmiziWazaari->setCaption(waza(Puantaj.Kirmizi.Wazaari));
    BitBtnKirmiziIppon->setCaption(ippon(Puantaj.Kirmizi.Ippon));
    BitBtnMaviYuko->setCaption(yuko(Puantaj.Mavi.Yuko));
    BitBtnMaviWazaari->setCaption(waza(Puantaj.Mavi.Wazaari));
    BitBtnMaviIppon->setCaption(ippon(Puantaj.Mavi.Ippon));
}

qint32 TfrmMain::PuanHesapla(qint32 Puan, qint32 miktar) const {
    const qint64 r = IsControlKeyPressed() ? qint64(Puan) - miktar : qint64(Puan) + miktar;
    return qint32(std::clamp<qint64>(r, 0, std::numeric_limits<qint32>::max()));
}

void TfrmMain::Senshu_Set() {
    if (Puan_Kirmizi == 0 && Puan_Mavi == 0) Senshu_Kirmizi = Senshu_Mavi = false;
}

void TfrmMain::ScoreGoster() {
    Senshu_Set();
    board().PanelKirmiziPuan->setCaption(QString::number(Puan_Kirmizi));
    board().PanelMaviPuan->setCaption(QString::number(Puan_Mavi));
    board().PanelSenshuKirmizi->setVisible(Senshu_Kirmizi);
    board().PanelSenshuMavi->setVisible(Senshu_Mavi);
    LokalPanelGuncelle();
}

void TfrmMain::scoreClick(const QString& taraf, const QString& kind, qint32 value) {
    if (!EditGateOpen()) return;
    const bool accepted = Puantaj_EkleCikar(taraf, kind);
    qint32& total = taraf == KIRMIZI ? Puan_Kirmizi : Puan_Mavi;
    if (accepted) total = PuanHesapla(total, value);
    ScoreGoster();
}

void TfrmMain::BitBtnKirmiziYukoClick() { scoreClick(KIRMIZI, QStringLiteral("YUKO"), 1); }
void TfrmMain::BitBtnKirmiziWazaariClick() { scoreClick(KIRMIZI, QStringLiteral("WAZAARI"), 2); }
void TfrmMain::BitBtnKirmiziIpponClick() { scoreClick(KIRMIZI, QStringLiteral("IPPON"), 3); }
void TfrmMain::BitBtnMaviYukoClick() { scoreClick(MAVI, QStringLiteral("YUKO"), 1); }
void TfrmMain::BitBtnMaviWazaariClick() { scoreClick(MAVI, QStringLiteral("WAZAARI"), 2); }
void TfrmMain::BitBtnMaviIpponClick() { scoreClick(MAVI, QStringLiteral("IPPON"), 3); }

// ---- Penalties -----------------------------------------------------------------------------

qint32 TfrmMain::CezaHesapla(qint32 CezaPuan) const {
    return IsControlKeyPressed() ? qMax(0, CezaPuan - 1) : qMin(5, CezaPuan + 1);
}

void TfrmMain::CezaGoster(const QString& Renk, qint32 CezaPuan) {
    const auto lamps = Renk == KIRMIZI ? board().kirmiziLamps() : board().maviLamps();
    for (int k = 1; k <= 4; ++k) lamps[size_t(k - 1)]->setVisible(CezaPuan >= k);
    lamps[4]->setVisible(CezaPuan == 5); // H lights alone at the top level
    LokalPanelGuncelle();
}

void TfrmMain::setPenalty(const QString& taraf, qint32 level) {
    if (!EditGateOpen()) return;
    (taraf == KIRMIZI ? Ceza_Kirmizi : Ceza_Mavi) = level;
    CezaGoster(taraf, level);
}

void TfrmMain::BitBtn4Click() {
    if (!EditGateOpen()) return;
    Ceza_Kirmizi = CezaHesapla(Ceza_Kirmizi);
    CezaGoster(KIRMIZI, Ceza_Kirmizi);
}

void TfrmMain::BitBtn10Click() {
    if (!EditGateOpen()) return;
    Ceza_Mavi = CezaHesapla(Ceza_Mavi);
    CezaGoster(MAVI, Ceza_Mavi);
}

void TfrmMain::BitBtn13Click() { setPenalty(KIRMIZI, 1); }
void TfrmMain::BitBtn14Click() { setPenalty(KIRMIZI, 2); }
void TfrmMain::BitBtn15Click() { setPenalty(KIRMIZI, 3); }
void TfrmMain::BitBtn16Click() { setPenalty(KIRMIZI, 4); }
void TfrmMain::BitBtn17Click() { setPenalty(KIRMIZI, 5); }
void TfrmMain::BitBtn18Click() { setPenalty(MAVI, 1); }
void TfrmMain::BitBtn19Click() { setPenalty(MAVI, 2); }
void TfrmMain::BitBtn20Click() { setPenalty(MAVI, 3); }
void TfrmMain::BitBtn21Click() { setPenalty(MAVI, 4); }
void TfrmMain::BitBtn22Click() { setPenalty(MAVI, 5); }

// ---- Senshu and VR -------------------------------------------------------------------------

void TfrmMain::senshuDisplay() {
    board().PanelSenshuKirmizi->hide();
    board().PanelSenshuMavi->hide();
    if (Senshu_Kirmizi) board().PanelSenshuKirmizi->show();
    if (Senshu_Mavi) board().PanelSenshuMavi->show();
    LokalPanelGuncelle();
}

void TfrmMain::BitBtn5Click() {
    if (!EditGateOpen()) return;
    if (Senshu_Kirmizi) {
        Senshu_Kirmizi = false;
    } else {
        Senshu_Kirmizi = true;
        Senshu_Mavi = false;
    }
    senshuDisplay();
}

void TfrmMain::BitBtn11Click() {
    if (!EditGateOpen()) return;
    if (Senshu_Mavi) {
        Senshu_Mavi = false;
    } else {
        Senshu_Kirmizi = false;
        Senshu_Mavi = true;
    }
    senshuDisplay();
}

void TfrmMain::BitBtn6Click() {
    if (!EditGateOpen()) return;
    board().PanelKirmiziVR->setVisible(!shown(board().PanelKirmiziVR));
    LokalPanelGuncelle();
}

void TfrmMain::BitBtn12Click() {
    if (!EditGateOpen()) return;
    board().PanelMaviVR->setVisible(!shown(board().PanelMaviVR));
    LokalPanelGuncelle();
}

// ---- Winner --------------------------------------------------------------------------------

QString TfrmMain::Puantaj_Galip() const {
    const TTaraf& r = Puantaj.Kirmizi;
    const TTaraf& b = Puantaj.Mavi;
    if (r.Ippon != b.Ippon) return r.Ippon > b.Ippon ? KIRMIZI : MAVI;
    if (r.Wazaari != b.Wazaari) return r.Wazaari > b.Wazaari ? KIRMIZI : MAVI;
    if (r.Yuko != b.Yuko) return r.Yuko > b.Yuko ? KIRMIZI : MAVI;
    return {};
}

void TfrmMain::BitBtn25Click() {
    if (Mac_DevamEdiyor) return;
    bool decided = false;
    if (Puan_Kirmizi > Puan_Mavi || (Puan_Kirmizi == Puan_Mavi && Senshu_Kirmizi)) {
        board().PanelGalipKirmizi->show();
        board().PanelGalipMavi->hide();
        decided = true;
    }
    if (Puan_Kirmizi < Puan_Mavi || (Puan_Kirmizi == Puan_Mavi && Senshu_Mavi)) {
        board().PanelGalipKirmizi->hide();
        board().PanelGalipMavi->show();
        decided = true;
    }
    if (!decided) {
        if (Puantaj_Galip() == KIRMIZI) {
            board().PanelGalipKirmizi->show();
            board().PanelGalipMavi->hide();
            decided = true;
        }
        if (Puantaj_Galip() == MAVI) {
            board().PanelGalipKirmizi->hide();
            board().PanelGalipMavi->show();
            decided = true;
        }
    }
    LokalPanelGuncelle();
    if (decided) PlaySound(QStringLiteral("kazanan.wav"));
}

void TfrmMain::showWinner(bool red) {
    if (Mac_DevamEdiyor) return;
    board().PanelGalipKirmizi->setVisible(red);
    board().PanelGalipMavi->setVisible(!red);
    LokalPanelGuncelle();
    if (shown(board().PanelGalipKirmizi) || shown(board().PanelGalipMavi))
        PlaySound(QStringLiteral("kazanan.wav"));
}

void TfrmMain::BitBtn28Click() { showWinner(true); }
void TfrmMain::BitBtn29Click() { showWinner(false); }
