#include "Tfrm_satis_yap.h"
