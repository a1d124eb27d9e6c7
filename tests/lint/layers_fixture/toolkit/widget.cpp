#include "toolkit/widget.h"

#include "picture/picture.h"
#include <QWidget>
