#include "AccountTransferDialog.h"
