#include "CashBook.h"
