#include "DealerDetails.h"
