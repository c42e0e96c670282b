#include "platform/user/Thing.h"
