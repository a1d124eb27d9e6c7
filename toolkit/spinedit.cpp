#include "spinedit.h"
