#include "InvoiceDesignerDialog.h"
