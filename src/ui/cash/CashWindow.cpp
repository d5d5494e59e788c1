#include "CashWindow.h"
