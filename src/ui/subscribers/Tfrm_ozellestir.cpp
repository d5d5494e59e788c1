#include "Tfrm_ozellestir.h"
