#include "CallerCards.h"
