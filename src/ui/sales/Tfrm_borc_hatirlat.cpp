#include "Tfrm_borc_hatirlat.h"
