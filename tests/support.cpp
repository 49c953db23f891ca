/*
 * Runs the main form with clock, sound, errors and Ctrl key under the test's control, and reads a
 * score display back as plain values. A Console installs these hooks and then builds the form; its
 * destructor drops the form and then removes them. The hooks are process-wide, so two Consoles
 * alive at once would replace each other's.
 */
#include "support.h"

#include "platform/errors.h"
#include "platform/keys.h"
#include "vcl/colors.h"

#include <QFileInfo>

void RecordingSound::play(const QString& path) {
    if (played) played->append(QFileInfo(path).fileName());
}

namespace {
qint64 g_now = 0;
}

// The clock counts nanoseconds: advance(1500) adds 1,500,000,000. A new Console does not set it
// back to zero, so only differences between readings mean anything.
void Console::advance(qint64 ms) { g_now += ms * 1'000'000; }
qint64 Console::now() { return g_now; }

Console::Console() {
    vcl::Timer::setClock([] { return g_now; });
    auto out = std::make_unique<RecordingSound>();
    out->played = &sounds;
    platform::setSoundOutput(std::move(out));
    platform::setErrorSink([this](const QString& m) { errors.append(m); });
    platform::setControlDownOverride(false);
    // Built last, so that whatever its constructor does already meets the hooks above.
    form = std::make_unique<TfrmMain>();
}

Console::~Console() {
    // The form goes first, while the error sink and sound output it may still use are in place.
    form.reset();
    platform::setErrorSink({});
    platform::setSoundOutput(nullptr);
    platform::setControlDownOverride(std::nullopt);
    vcl::Timer::setClock({});
}

void Console::activate() { platform::guard([this] { form->FormActivate(); }); }

void Console::click(QAbstractButton* b, bool ctrl) {
    holdCtrl(ctrl);
    if (b->isVisible())
        QTest::mouseClick(b, Qt::LeftButton);
    else
        b->click();
    // Ctrl is left forced up, not handed back to the real keyboard; only the destructor lifts the
    // override.
    holdCtrl(false);
}

void Console::startBout(const QString& minutes, const QString& seconds) {
    form->ComboBoxMacDakika->setText(minutes);
    form->ComboBoxMacSaniye->setText(seconds);
    click(form->BitBtnBaslatDurdur);
}

void Console::holdCtrl(bool down) { platform::setControlDownOverride(down); }

QString lampPattern(const TScoreDisplay& d, bool red) {
    QString s;
    // Five lamps with the first two lit give "11000".
    for (auto* lamp : red ? d.kirmiziLamps() : d.maviLamps()) s += shown(lamp) ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

bool twoMonitors() { return qgetenv("PLINTHOR_MONITORS") == "two"; }

core::View shownView(const TScoreDisplay& d) {
    core::View v;
    const auto side = [](const vcl::Label* name, const vcl::Panel* score, const QWidget* senshu, const QWidget* vr,
                         const QWidget* winner, const std::array<vcl::Shape*, 5>& lamps) {
        core::SideView s;
        s.name = name->caption();
        s.score = score->caption();
        s.senshu = shown(senshu);
        s.vr = shown(vr);
        s.winner = shown(winner);
        for (size_t k = 0; k < lamps.size(); ++k) s.lamps[k] = shown(lamps[k]);
        return s;
    };
    v.kirmizi = side(d.LabelKirmiziSporcu, d.PanelKirmiziPuan, d.PanelSenshuKirmizi, d.PanelKirmiziVR, d.PanelGalipKirmizi,
                     d.kirmiziLamps());
    v.mavi = side(d.LabelMaviSporcu, d.PanelMaviPuan, d.PanelSenshuMavi, d.PanelMaviVR, d.PanelGalipMavi, d.maviLamps());
    v.clock = d.PanelMacSaat->caption();
    const QColor c = d.PanelMacSaat->fontColor();
    // Any colour but white and yellow reads as Red.
    v.clockColour = c == vcl::clWhite ? core::Colour::White : c == vcl::clYellow ? core::Colour::Yellow : core::Colour::Red;
    v.extraShown = shown(d.PanelEkSaat);
    v.extra = d.PanelEkSaat->caption();
    return v;
}
