#include "ReceiptSearchPage.h"
