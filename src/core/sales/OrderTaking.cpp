#include "OrderTaking.h"
