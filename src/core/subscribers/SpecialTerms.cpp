#include "SpecialTerms.h"
