#include "ProductCatalogue.h"
