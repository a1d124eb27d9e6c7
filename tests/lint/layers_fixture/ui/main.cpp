#include "cli/convert.h"
#include "exchange/image.h"
#include "picture/picture.h"
#include "toolkit/widget.h"
#include "ui/main.h"
#include <QWidget>
