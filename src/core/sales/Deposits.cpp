#include "Deposits.h"
