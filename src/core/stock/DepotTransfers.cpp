#include "DepotTransfers.h"
