#include "ProductsPage.h"
