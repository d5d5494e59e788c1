#include "Tfrm_bilgi.h"
