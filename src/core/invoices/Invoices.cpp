#include "Invoices.h"
