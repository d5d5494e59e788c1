#include "Tfrm_harita.h"
