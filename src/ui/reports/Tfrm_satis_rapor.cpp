#include "Tfrm_satis_rapor.h"
