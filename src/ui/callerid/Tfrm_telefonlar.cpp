#include "Tfrm_telefonlar.h"
