#include "Tfrm_abone_rapor.h"
