#include "Tfrm_kamera.h"
