#include "UserPage.h"
