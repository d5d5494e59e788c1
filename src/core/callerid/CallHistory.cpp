#include "CallHistory.h"
