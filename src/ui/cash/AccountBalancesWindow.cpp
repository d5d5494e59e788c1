#include "AccountBalancesWindow.h"
