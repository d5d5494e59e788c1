#include "Tfrm_aramalar.h"
