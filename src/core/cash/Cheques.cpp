#include "Cheques.h"
