#include "bout.h"

#include <algorithm>
#include <limits>

namespace core {

namespace {

constexpr qint32 kMax = std::numeric_limits<qint32>::max();

qint32& count(TTaraf& t, Award a) {
    switch (a) {
    case Award::Yuko:
        return t.Yuko;
    case Award::Wazaari:
        return t.Wazaari;
    case Award::Ippon:
        break;
    }
    return t.Ippon;
}

} // namespace

// ---- Outputs -------------------------------------------------------------------------------

void Bout::play(Cue c) {
    if (onCue) onCue(c);
}

Phase& Bout::timerPhase(TimerId id) {
    switch (id) {
    case TimerId::Mac:
        return m_mac;
    case TimerId::Salise:
        return m_salise;
    case TimerId::Ek:
        break;
    }
    return m_ek;
}

// The timers' own rules: enabling a running timer changes nothing, disabling forgets a pause.
void Bout::timer(TimerId id, bool on) {
    Phase& p = timerPhase(id);
    if (on && p == Phase::Running) return;
    if (!on && p == Phase::Rest) return;
    p = on ? Phase::Running : Phase::Rest;
    if (onTimer) onTimer(id, on ? TimerOp::Start : TimerOp::Stop);
}

void Bout::pauseTimer(TimerId id) {
    Phase& p = timerPhase(id);
    if (p != Phase::Running) return;
    p = Phase::Paused;
    if (onTimer) onTimer(id, TimerOp::Pause);
}

void Bout::resumeTimer(TimerId id) {
    Phase& p = timerPhase(id);
    if (p == Phase::Running) return;
    p = Phase::Running;
    if (onTimer) onTimer(id, TimerOp::Resume);
}

namespace {

void showCard(View& v, const Card& card) {
    v.title = cardTitle(card);
    v.kirmizi.club = card.redClub;
    v.mavi.club = card.blueClub;
}

} // namespace

// ---- Reading -------------------------------------------------------------------------------

Phase Bout::ekPhase() const {
    if (!m_ekButtonStops) return Phase::Rest;
    return m_ek == Phase::Running ? Phase::Running : Phase::Paused;
}

Snapshot Bout::snapshot() const {
    Snapshot s;
    static_cast<MatchState&>(s) = *this;
    s.board = m_board;
    s.mac = m_macButton;
    s.salise = m_salise;
    s.ek = ekPhase();
    s.skorDuzenle = SkorDuzenle;
    s.displayCreated = m_displayCreated;
    s.resultPending = m_resultPending;
    s.endedBy = m_endedBy;
    s.durationSet = m_durationSet;
    s.secondsRun = m_secondsRun;
    s.card = m_card;
    return s;
}

void Bout::restore(const Snapshot& s) {
    Change c(*this);
    for (TimerId id : {TimerId::Mac, TimerId::Salise, TimerId::Ek})
        timer(id, false);
    m_board = s.board;
    static_cast<MatchState&>(*this) = s;
    SkorDuzenle = s.skorDuzenle;
    m_displayCreated = s.displayCreated;
    m_resultPending = s.resultPending;
    m_resultDeclared = false;
    m_endedBy = s.endedBy;
    m_durationSet = s.durationSet;
    m_secondsRun = s.secondsRun;
    m_card = s.card;
    showCard(m_board, m_card);
    showCard(m_preview, m_card);
    Mac_DevamEdiyor = s.inProgress();
    // A bout in progress comes back paused, its tenths too, with a full period to go.
    m_macButton = Mac_DevamEdiyor ? Phase::Paused : Phase::Rest;
    m_ekButtonStops = s.ek != Phase::Rest;
    if (Mac_DevamEdiyor) {
        timer(TimerId::Mac, true);
        pauseTimer(TimerId::Mac);
        if (s.salise != Phase::Rest && SureSalise > 0) {
            timer(TimerId::Salise, true);
            pauseTimer(TimerId::Salise);
        }
        m_board.clockColour = Colour::White;
    }
    LokalPanelGuncelle();
}

// ---- The shell -----------------------------------------------------------------------------

View& Bout::display() {
    m_displayCreated = true;
    return m_board;
}

void Bout::DisplayCreated() {
    Change c(*this);
    m_displayCreated = true;
}

void Bout::setCard(const Card& card) {
    Change c(*this);
    m_card = card;
    showCard(m_board, m_card);
    showCard(m_preview, m_card);
}

void Bout::setSkorDuzenle(bool on) {
    Change c(*this);
    SkorDuzenle = on;
}

// The preview is a copy of the scoreboard, made only here: a name sent with ">" reaches it at
// the next refresh that another operation makes.
void Bout::LokalPanelGuncelle() {
    Change c(*this);
    if (m_displayCreated) m_preview = m_board;
}

void Bout::IsimGonder(Side side, const QString& name) {
    Change c(*this);
    if (m_displayCreated) m_board.of(side).name = name;
}

// The durations come parsed: a bad box stops the reset before anything changes.
void Bout::ResetAllThings(const QString& kirmiziAdi, const QString& maviAdi, qint32 sureMac, qint32 sureEk) {
    Change c(*this);
    m_resultPending = false;
    m_resultDeclared = false;
    Puan_Kirmizi = Puan_Mavi = Ceza_Kirmizi = Ceza_Mavi = 0;
    Senshu_Kirmizi = Senshu_Mavi = false;
    Sure_Mac = sureMac;
    Sure_Ek = sureEk;
    Puantaj_Sifirla();
    // Drawn before the scoreboard exists on the very first reset: the new scoreboard then
    // keeps its "00:00" until the next redraw. Kept as it was.
    MacSureGoster();
    m_displayCreated = true;
    m_board.kirmizi.name = kirmiziAdi;
    m_board.mavi.name = maviAdi;
    ScoreGoster();
    CezaGoster(Side::Kirmizi, Ceza_Kirmizi);
    CezaGoster(Side::Mavi, Ceza_Mavi);
    m_board.kirmizi.vr = m_board.mavi.vr = false;
    m_board.kirmizi.winner = m_board.mavi.winner = false;
    m_board.extraShown = false;
    LokalPanelGuncelle();
}

// ---- Points --------------------------------------------------------------------------------

void Bout::Puantaj_Ekle(Side taraf, Award tip) {
    Change c(*this);
    qint32& n = count(Puantaj.of(taraf), tip);
    if (n < kMax) ++n;
}

bool Bout::Puantaj_Cikar(Side taraf, Award tip) {
    Change c(*this);
    qint32& n = count(Puantaj.of(taraf), tip);
    if (n <= 0) return false;
    --n;
    return true;
}

bool Bout::Puantaj_EkleCikar(Side taraf, Award tip, bool ctrl) {
    Change c(*this);
    if (ctrl) return Puantaj_Cikar(taraf, tip);
    Puantaj_Ekle(taraf, tip);
    return true;
}

qint32 Bout::PuanHesapla(qint32 Puan, qint32 miktar, bool ctrl) {
    const qint64 r = ctrl ? qint64(Puan) - miktar : qint64(Puan) + miktar;
    return qint32(std::clamp<qint64>(r, 0, kMax));
}

void Bout::Senshu_Set() {
    if (Puan_Kirmizi == 0 && Puan_Mavi == 0) Senshu_Kirmizi = Senshu_Mavi = false;
}

void Bout::ScoreGoster() {
    Change c(*this);
    Senshu_Set();
    View& v = display();
    v.kirmizi.score = QString::number(Puan_Kirmizi);
    v.mavi.score = QString::number(Puan_Mavi);
    v.kirmizi.senshu = Senshu_Kirmizi;
    v.mavi.senshu = Senshu_Mavi;
    LokalPanelGuncelle();
}

void Bout::Puan(Side taraf, Award tip, bool ctrl) {
    Change c(*this);
    if (!EditGateOpen()) return;
    const bool accepted = Puantaj_EkleCikar(taraf, tip, ctrl);
    qint32& total = taraf == Side::Kirmizi ? Puan_Kirmizi : Puan_Mavi;
    if (accepted) total = PuanHesapla(total, awardValue(tip), ctrl);
    ScoreGoster();
    // Running or paused alike: the clock stops where it is, the result waits to be declared.
    if (m_leadRule && Mac_DevamEdiyor && qAbs(Puan_Kirmizi - Puan_Mavi) >= kLeadToWin) {
        timer(TimerId::Salise, false);
        m_endingBy = EndedBy::Lead;
        endOfBout();
    }
}

// ---- Penalties -----------------------------------------------------------------------------

qint32 Bout::CezaHesapla(qint32 CezaPuan, bool ctrl) {
    return ctrl ? qMax(0, CezaPuan - 1) : qMin(kCezaLevels, CezaPuan + 1);
}

void Bout::CezaGoster(Side taraf, qint32 CezaPuan) {
    Change c(*this);
    auto& lamps = display().of(taraf).lamps;
    for (int k = 1; k < kCezaLevels; ++k)
        lamps[size_t(k - 1)] = CezaPuan >= k;
    lamps[kCezaLevels - 1] = CezaPuan == kCezaLevels; // H lights alone at the top level
    LokalPanelGuncelle();
}

void Bout::CezaAdim(Side taraf, bool ctrl) {
    Change c(*this);
    if (!EditGateOpen()) return;
    qint32& level = taraf == Side::Kirmizi ? Ceza_Kirmizi : Ceza_Mavi;
    level = CezaHesapla(level, ctrl);
    CezaGoster(taraf, level);
}

void Bout::CezaSec(Side taraf, qint32 level) {
    Change c(*this);
    if (!EditGateOpen()) return;
    level = std::clamp(level, 0, kCezaLevels);
    (taraf == Side::Kirmizi ? Ceza_Kirmizi : Ceza_Mavi) = level;
    CezaGoster(taraf, level);
}

// ---- Senshu and VR -------------------------------------------------------------------------

void Bout::senshuDisplay() {
    View& v = display();
    v.kirmizi.senshu = Senshu_Kirmizi;
    v.mavi.senshu = Senshu_Mavi;
    LokalPanelGuncelle();
}

void Bout::Senshu(Side taraf) {
    Change c(*this);
    if (!EditGateOpen()) return;
    bool& mine = taraf == Side::Kirmizi ? Senshu_Kirmizi : Senshu_Mavi;
    bool& other = taraf == Side::Kirmizi ? Senshu_Mavi : Senshu_Kirmizi;
    if (mine) {
        mine = false;
    } else {
        mine = true;
        other = false;
    }
    senshuDisplay();
}

void Bout::VR(Side taraf) {
    Change c(*this);
    if (!EditGateOpen()) return;
    bool& vr = display().of(taraf).vr;
    vr = !vr;
    LokalPanelGuncelle();
}

// ---- Results -------------------------------------------------------------------------------

void Bout::declared(std::optional<Side> winner, Decision how) {
    m_resultPending = false;
    m_resultDeclared = true;
    if (onResult)
        onResult(Result{true, winner, how, m_endedBy, m_durationSet, qint64(m_secondsRun) * kSaniyeMs});
}

// ---- Winner --------------------------------------------------------------------------------

std::optional<Side> Bout::Puantaj_Galip() const {
    const TTaraf& r = Puantaj.Kirmizi;
    const TTaraf& b = Puantaj.Mavi;
    if (r.Ippon != b.Ippon) return r.Ippon > b.Ippon ? Side::Kirmizi : Side::Mavi;
    if (r.Wazaari != b.Wazaari) return r.Wazaari > b.Wazaari ? Side::Kirmizi : Side::Mavi;
    if (r.Yuko != b.Yuko) return r.Yuko > b.Yuko ? Side::Kirmizi : Side::Mavi;
    return std::nullopt;
}

void Bout::GalibiIlanEt() {
    Change c(*this);
    if (Mac_DevamEdiyor) return;
    bool decided = false;
    Decision how = Decision::None;
    View& v = display();
    if (Puan_Kirmizi > Puan_Mavi || (Puan_Kirmizi == Puan_Mavi && Senshu_Kirmizi)) {
        v.kirmizi.winner = true;
        v.mavi.winner = false;
        decided = true;
        how = Puan_Kirmizi == Puan_Mavi ? Decision::Senshu : Decision::Score;
    }
    if (Puan_Kirmizi < Puan_Mavi || (Puan_Kirmizi == Puan_Mavi && Senshu_Mavi)) {
        v.kirmizi.winner = false;
        v.mavi.winner = true;
        decided = true;
        how = Puan_Kirmizi == Puan_Mavi ? Decision::Senshu : Decision::Score;
    }
    if (!decided) {
        if (const auto galip = Puantaj_Galip()) {
            v.kirmizi.winner = *galip == Side::Kirmizi;
            v.mavi.winner = *galip == Side::Mavi;
            decided = true;
            how = Decision::Awards;
        }
    }
    LokalPanelGuncelle();
    // Nothing decided is nothing declared: the result keeps waiting for the operator.
    if (decided) declared(v.kirmizi.winner ? Side::Kirmizi : Side::Mavi, how);
    if (decided) play(Cue::Kazanan);
}

void Bout::GalipIlanEt(Side taraf) {
    Change c(*this);
    if (Mac_DevamEdiyor) return;
    View& v = display();
    v.kirmizi.winner = taraf == Side::Kirmizi;
    v.mavi.winner = taraf == Side::Mavi;
    LokalPanelGuncelle();
    declared(taraf, Decision::ByHand);
    play(Cue::Kazanan);
}

// ---- Bout clock ----------------------------------------------------------------------------

void Bout::MacSureGoster() {
    Change c(*this);
    const bool ends = Sure_Mac <= 0 && Mac_DevamEdiyor;
    if (ends) {
        // The bout's time is out, and with it the tenths of its last second.
        timer(TimerId::Salise, false);
        SureSalise = 0;
    }
    if (m_displayCreated) {
        m_board.clock = TimeText(Sure_Mac);
        m_board.clockColour = m_macButton != Phase::Running ? Colour::White
                              : Sure_Mac > kUyariSaniye     ? Colour::Yellow
                                                            : Colour::Red;
        // The last second's texts, kept as they were: "00:01.10" for its first tenth, then
        // "00:00.9" to "00:00.0"; a last second reached with "-" skips straight to "00:00.0".
        if (Sure_Mac <= 1 && SureSalise >= 0) {
            if (SureSalise == kSaliseBaslangic)
                m_board.clock += QStringLiteral(".10");
            else
                m_board.clock = QStringLiteral("00:00.") + QString::number(SureSalise);
        }
    }
    LokalPanelGuncelle();
    // Every redraw at 15 seconds buzzes, a reset with a 00:15 preset too. Kept as it was.
    if (Sure_Mac == kUyariSaniye) play(Cue::Buzzer);
    if (ends) endOfBout();
}

// Runs once per bout: only a bout in progress can end.
void Bout::endOfBout() {
    timer(TimerId::Mac, false);
    Mac_DevamEdiyor = false;
    m_macButton = Phase::Rest;
    m_resultPending = true;
    m_endedBy = m_endingBy;
    m_endingBy = EndedBy::Clock;
    if (onResult)
        onResult(Result{false, std::nullopt, Decision::None, m_endedBy, m_durationSet,
                        qint64(m_secondsRun) * kSaniyeMs});
    if (m_displayCreated) {
        m_board.clockColour = Colour::White;
        m_board.kirmizi.vr = m_board.mavi.vr = false;
    }
    LokalPanelGuncelle();
    play(Cue::BuzzerTwice);
}

void Bout::Timer1Timer() {
    Change c(*this);
    if (Sure_Mac > 0) {
        --Sure_Mac;
        if (Mac_DevamEdiyor && m_secondsRun < kMax) ++m_secondsRun;
    }
    if (Sure_Mac == 1) {
        SureSalise = kSaliseBaslangic;
        timer(TimerId::Salise, true);
    }
    MacSureGoster();
}

void Bout::Timer2Timer() {
    Change c(*this);
    if (SureSalise > 0) --SureSalise;
    if (SureSalise <= 0) timer(TimerId::Salise, false);
    MacSureGoster();
}

void Bout::DurdurDevam() {
    Change c(*this);
    if (!Mac_DevamEdiyor) return;
    // Pause and resume keep the rest of the running second: the bout's time stays exact.
    if (m_mac == Phase::Running) {
        pauseTimer(TimerId::Mac);
        pauseTimer(TimerId::Salise);
        m_macButton = Phase::Paused;
        display().clockColour = Colour::White;
        LokalPanelGuncelle();
        play(Cue::Durdur);
    } else {
        resumeTimer(TimerId::Mac);
        if (SureSalise > 0 && m_salise == Phase::Paused) resumeTimer(TimerId::Salise);
        clockRuns();
    }
}

// The running clock shows in its colour, the extra time stops and hides, and corrections
// close until the bout is over.
void Bout::clockRuns() {
    m_macButton = Phase::Running;
    MacSureGoster();
    display().extraShown = false;
    timer(TimerId::Ek, false);
    SkorDuzenle = false;
    LokalPanelGuncelle();
    play(Cue::Baslat);
}

void Bout::Baslat(qint32 sureMac) {
    Change c(*this);
    if (Mac_DevamEdiyor) return;
    Sure_Mac = sureMac;
    m_durationSet = sureMac;
    m_secondsRun = 0;
    Mac_DevamEdiyor = true;
    MacSureGoster();
    if (!Mac_DevamEdiyor) return; // a bout of no time is over as soon as it starts
    timer(TimerId::Mac, true);
    clockRuns();
}

void Bout::SaniyeEkle() {
    Change c(*this);
    if (!Mac_DevamEdiyor) return;
    if (Sure_Mac < kMax) ++Sure_Mac;
    MacSureGoster();
}

void Bout::SaniyeCikar() {
    Change c(*this);
    if (!Mac_DevamEdiyor) return;
    if (Sure_Mac > 0) --Sure_Mac;
    m_endingBy = EndedBy::Minus;
    MacSureGoster();
    m_endingBy = EndedBy::Clock;
}

void Bout::MaciBitir(bool ctrl) {
    Change c(*this);
    if (!Mac_DevamEdiyor || !ctrl) return;
    m_macButton = Phase::Rest;
    Sure_Mac = 0;
    m_endingBy = EndedBy::ByHand;
    MacSureGoster(); // the end of the bout, with its one buzzer
    timer(TimerId::Mac, false);
    Mac_DevamEdiyor = false;
    LokalPanelGuncelle();
}

// ---- Extra-time clock ----------------------------------------------------------------------

void Bout::EkSureBaslat(qint32 sureEk) {
    Change c(*this);
    if (!EkSureDugmesiCalisir() || m_ekButtonStops) return;
    Sure_Ek = sureEk;
    View& v = display();
    v.extra = TimeText(Sure_Ek);
    v.extraShown = true;
    m_ekButtonStops = true;
    LokalPanelGuncelle();
    timer(TimerId::Ek, true);
}

// Stopping always works; only then is the duration read again, which may fail.
void Bout::EkSureDurdur() {
    Change c(*this);
    if (!EkSureDugmesiCalisir() || !m_ekButtonStops) return;
    m_ekButtonStops = false;
    timer(TimerId::Ek, false);
    display().extraShown = false;
    LokalPanelGuncelle();
}

void Bout::EkSureYukle(qint32 sureEk) {
    Change c(*this);
    Sure_Ek = sureEk;
    display().extra = TimeText(Sure_Ek);
    LokalPanelGuncelle();
}

void Bout::Timer3Timer() {
    Change c(*this);
    if (Sure_Ek > 0) --Sure_Ek;
    if (m_displayCreated) {
        m_board.extra = TimeText(Sure_Ek);
        LokalPanelGuncelle();
    }
    if (Sure_Ek <= 0) {
        timer(TimerId::Ek, false);
        play(Cue::Durdur);
    }
}

} // namespace core
