#pragma once
// Errors inside event handlers: the handler ends, the operator sees the message in an error
// box, and the program goes on. Qt itself never sees an exception.
#include "core/convert.h"

#include <QString>

class QWidget;

#include <exception>
#include <functional>

namespace platform {

using core::ConvertError;
using core::Error;

using ErrorSink = std::function<void(const QString&)>;

// Shows an error to the operator; tests install a sink that records instead.
void showError(const QString& message);
void setErrorSink(ErrorSink sink);

// True once after an error box was shown over `window` (or over no window): the activation
// that its closing gives back to that window is not the operator's, and must not act.
bool takeErrorBoxActivation(const QWidget* window = nullptr);

// Runs a handler; any exception it raises is shown as an error box and swallowed.
void guard(const std::function<void()>& handler);

// Shows an error once the running handler has ended (at once outside one), in the same box as
// the handler's own error if it has one: for faults, such as a damaged sound file, that must
// not cut short what the handler does to the bout.
void reportAfterHandler(const QString& message);

} // namespace platform
