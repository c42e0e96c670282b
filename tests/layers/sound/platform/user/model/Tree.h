#include "platform/kernel/Right.h"
