#include "SalesReports.h"
