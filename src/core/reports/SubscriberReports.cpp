#include "SubscriberReports.h"
