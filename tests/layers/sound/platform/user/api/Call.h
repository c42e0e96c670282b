#include "platform/user/model/Tree.h"
