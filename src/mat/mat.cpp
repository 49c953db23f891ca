/*
 * Connects the session, the keeper and the outputs, and passes their signals on to the windows. A
 * bout change travels as one snapshot through the keeper, the windows and then the outputs.
 * Results go round separately: the keeper's toSend feeds the outputs, whose acknowledged signal
 * comes back to the keeper. Settings reach the session and the outputs through applySettings(),
 * whether they come from the start or from the operator's choice.
 */
#include "mat.h"

#include "core/convert.h"
#include "core/snapshot.h"
#include "web/boardserver.h"

namespace mat {

// The two lambdas read m_keeper, which is built after m_outputs, so the outputs must not call them
// while being constructed.
Mat::Mat(TimeSource* time, QObject* parent, int retryMs)
    : QObject(parent)
    , m_session(time)
    , m_outputs([this] { return webStateJson(); }, [this] { return m_keeper.hallWaiting(); })
    , m_keeper(m_session, retryMs) {
    m_notes.set(Note::Organisation, hall::shownOrganisation(m_settings.organisation), QString());
    connect(&m_session, &Session::changed, this, &Mat::boutChanged);
    connect(&m_session, &Session::inputsChanged, this, &Mat::inputsChanged);
    connect(&m_session, &Session::cue, this, &Mat::cue);
    connect(&m_session, &Session::ran, this, &Mat::ran);
    // The keeper saved the list first (it follows drawEdited).
    connect(&m_session, &Session::listChanged, this, &Mat::listChanged);
    connect(&m_session, &Session::nextUpChanged, this, [this] { publish(m_session.bout().snapshot()); });
    connect(&m_keeper, &Keeper::noteChanged, this, [this] { emit noteChanged(Note::Keeping); });
    // The published state lists the unsaved files, so it goes out again although the bout did not
    // change.
    connect(&m_keeper, &Keeper::unsavedChanged, this, [this] {
        emit unsavedChanged();
        publish(m_session.bout().snapshot());
    });
    connect(&m_keeper, &Keeper::toSend, &m_outputs, &Outputs::send);
    connect(&m_keeper, &Keeper::waitingChanged, &m_outputs, &Outputs::waitingChanged);
    connect(&m_outputs, &Outputs::noteChanged, this, &Mat::noteChanged);
    // A new link makes the keeper reopen its outbox, which emits toSend with everything pending,
    // back into the outputs.
    connect(&m_outputs, &Outputs::linkReplaced, &m_keeper, &Keeper::setLinked);
    connect(&m_outputs, &Outputs::acknowledged, &m_keeper, &Keeper::acknowledge);
}

Mat::~Mat() {
    m_keeper.flush();
    // Silences only the mat's own signals: the keeper can still hand its last results to the
    // outputs as the members are destroyed.
    blockSignals(true); // the windows may be gone
}

QString Mat::note(Note which) const {
    switch (which) {
    case Note::Organisation:
        break;
    case Note::Keeping:
        return m_keeper.note();
    case Note::Web:
    case Note::Hall:
        return m_outputs.note(which);
    }
    return m_notes.text[int(which)];
}

QString Mat::noteTip(Note which) const {
    switch (which) {
    case Note::Organisation:
        break;
    case Note::Keeping:
        return m_keeper.noteTip();
    case Note::Web:
    case Note::Hall:
        return m_outputs.noteTip(which);
    }
    return m_notes.tip[int(which)];
}

Counts Mat::counts() const {
    // A bout change counts in m_snapshots, a box typed in counts in the keeper's: one of each
    // gives 2.
    return {m_snapshots + m_keeper.snapshots(), m_keeper.saves(), m_outputs.publishes()};
}

// One change of the bout: one snapshot, saved before anyone is shown it, then the windows and
// the web view.
void Mat::boutChanged() {
    // With nothing to save or publish, no snapshot is taken.
    if (!m_keeper.keeping() && !m_outputs.active()) {
        emit changed();
        return;
    }
    const core::Snapshot s = m_session.bout().snapshot();
    ++m_snapshots;
    m_keeper.save(s);
    emit changed();
    publish(s);
}

// The same bytes for the web view and the hall's broker, made once.
void Mat::publish(const core::Snapshot& s) {
    if (!m_outputs.active()) return;
    const std::optional<core::NextUp> next = m_session.nextUp();
    m_outputs.publish(core::webStateJson(s, next ? &*next : nullptr, m_keeper.unsavedFiles()));
}

QByteArray Mat::webStateJson() const {
    const std::optional<core::NextUp> next = m_session.nextUp();
    return core::webStateJson(m_session.bout().snapshot(), next ? &*next : nullptr, m_keeper.unsavedFiles());
}

void Mat::startWithSettings(const hall::Settings& saved, const hall::Overrides& commandLine) {
    // Kept without the command line's values, so that chooseSettings() can compare them with those
    // in effect.
    m_savedSettings = saved;
    m_outputs.setWebAddress(commandLine.webBind);
    applySettings(hall::withCommandLine(saved, commandLine));
}

void Mat::applySettings(const hall::Settings& s) {
    m_settings = s;
    m_session.setRules(s.leadRule, s.keepResult);
    m_notes.set(Note::Organisation, hall::shownOrganisation(s.organisation), QString());
    emit noteChanged(Note::Organisation);
    m_outputs.apply(s);
    emit settingsApplied();
}

void Mat::chooseSettings(const hall::Settings& chosen) {
    const hall::Settings toSave = hall::toSave(m_savedSettings, m_settings, chosen);
    QString why;
    // After a failed save the old saved settings stand, yet the choice is still applied.
    if (hall::save(toSave, &why)) m_savedSettings = toSave;
    applySettings(chosen);
    // With port 8080 chosen, no web view, or one on 8081, adds its reason on a new line.
    if (chosen.webPort && (!m_outputs.web() || m_outputs.web()->port() != *chosen.webPort))
        why += (why.isEmpty() ? QString() : QStringLiteral("\n")) + m_outputs.noteTip(Note::Web);
    // Thrown last, so the caller finds the choice already applied.
    if (!why.isEmpty()) throw core::Error(why);
}

} // namespace mat
