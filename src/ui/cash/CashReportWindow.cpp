#include "CashReportWindow.h"
