#include "UserAdmin.h"
