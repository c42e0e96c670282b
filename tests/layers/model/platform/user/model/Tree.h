#include "platform/user/api/Call.h"
