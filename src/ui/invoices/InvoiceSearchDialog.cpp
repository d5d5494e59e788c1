#include "InvoiceSearchDialog.h"
