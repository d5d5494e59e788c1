#include "TransferLogPage.h"
