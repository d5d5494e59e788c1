#include "InvoiceIssueDialog.h"
