#include "exchange/image.h"
#include "picture/picture.h"
#include "toolkit/label.h"
#include <QImage>
