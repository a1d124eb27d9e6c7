#include "picture/picture.h"
#include "exchange/image.h"
#include "cli/convert.h"
#include <QString>
