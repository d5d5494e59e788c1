#include "Tfrm_resim.h"
