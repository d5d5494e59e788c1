#include "Tfrm_siparis_tarih.h"
