// Must not build: the web view serves what it is given and knows nothing of the bout.
#include "core/bout.h"
