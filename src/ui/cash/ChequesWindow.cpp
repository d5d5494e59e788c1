#include "ChequesWindow.h"
