#include "AccountTransfers.h"
