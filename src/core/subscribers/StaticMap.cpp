#include "StaticMap.h"
