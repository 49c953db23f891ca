// Must not build: the widgets know Qt alone, nothing of the bout.
#include "core/bout.h"
