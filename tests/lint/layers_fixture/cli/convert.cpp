#include "cli/convert.h"
#include "exchange/image.h"
#include "picture/picture.h"
#include <QCoreApplication>
#include "ui/main.h"
