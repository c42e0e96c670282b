// The kit, in one include.
#pragma once

#include "MessageMap.h"
#include "Module.h"
#include "WindowImpl.h"
