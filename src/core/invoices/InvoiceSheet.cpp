#include "InvoiceSheet.h"
