// Must not build: the hall's link speaks to the broker only; the store is the mat's.
#include "store/disk.h"
