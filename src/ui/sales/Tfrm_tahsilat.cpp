#include "Tfrm_tahsilat.h"
