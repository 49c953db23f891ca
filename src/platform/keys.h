#pragma once
#include <optional>

namespace platform {

// True while Ctrl is held, read from the real key state at the moment of the call.
bool isControlDown();

// Tests hold Ctrl down (or let it go) without a keyboard.
void setControlDownOverride(std::optional<bool> down);

} // namespace platform
