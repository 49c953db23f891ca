#pragma once
// The duration boxes' integer syntax lives with the bout; the console's code names it here.
#include "core/convert.h"

namespace platform {
using core::quotedInMessage;
using core::StrToInt;
} // namespace platform
