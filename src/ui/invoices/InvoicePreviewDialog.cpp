#include "InvoicePreviewDialog.h"
