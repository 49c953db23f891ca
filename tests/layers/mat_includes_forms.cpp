// Must not build: the mat knows nothing of the windows.
#include "forms/formMain.h"
