#include "TicketPrinter.h"
