#include "Tfrm_emanet.h"
