// Must not build: the draw knows nothing of the bout.
#include "core/bout.h"
