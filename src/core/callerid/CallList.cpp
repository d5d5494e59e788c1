#include "CallList.h"
