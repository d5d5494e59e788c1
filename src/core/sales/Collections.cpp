#include "Collections.h"
