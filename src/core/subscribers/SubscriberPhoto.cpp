#include "SubscriberPhoto.h"
