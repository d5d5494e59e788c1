#include "Tfrm_sikayet.h"
