#include "DepotsPage.h"
