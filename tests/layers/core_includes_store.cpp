// Must not build: the bout knows nothing of how it is kept.
#include "store/journal.h"
