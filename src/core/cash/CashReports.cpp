#include "CashReports.h"
