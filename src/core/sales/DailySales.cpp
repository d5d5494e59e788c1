#include "DailySales.h"
