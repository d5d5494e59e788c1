#include "StockWindow.h"
