// Must not build: the hall's link knows nothing of a mat's work; the mat hands it bytes.
#include "mat/mat.h"
