#include "picture/picture.h"
  #  include <QtCore/qglobal.h>
#include "../../toolkit/form.h"
// #include "ui/main.h" is only a comment
