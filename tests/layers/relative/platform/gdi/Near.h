#include "../gdi/Other.h"
