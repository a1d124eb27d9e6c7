#include "cli/commands.h"
#include "cli/convert.h"
#include "ui/main.h"
