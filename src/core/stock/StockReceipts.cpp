#include "StockReceipts.h"
