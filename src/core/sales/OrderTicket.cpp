#include "OrderTicket.h"
