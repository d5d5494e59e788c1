#include "Complaints.h"
