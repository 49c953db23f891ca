// Must not build: the draw is Qt Core only.
#include <QImage>
