#include "DealerDetailsDialog.h"
