#include "ReceiptEntryPage.h"
