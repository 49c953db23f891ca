#pragma once
#include <optional>

namespace platform {

// True while Ctrl is held, read from the real key state at the moment of the call.
bool isControlDown();

// Tests hold Ctrl down (or let it go) without a keyboard; a mapped key holds it as its key
// event says while it runs its button.
void setControlDownOverride(std::optional<bool> down);
std::optional<bool> controlDownOverride();

} // namespace platform
