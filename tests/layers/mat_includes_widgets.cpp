// Must not build: the mat is Qt Core and Network only.
#include <QWidget>
