#include "platform/gdi/NotThere.h"
