#include "ReceiptInvoicingDialog.h"
