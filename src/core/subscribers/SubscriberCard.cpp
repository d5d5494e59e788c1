#include "SubscriberCard.h"
