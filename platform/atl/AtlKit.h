// The kit, in one include.
#pragma once

#include "platform/atl/MessageMap.h"
#include "platform/atl/Module.h"
#include "platform/atl/WindowImpl.h"
#include "platform/atl/AxHost.h"
#include "platform/atl/DialogImpl.h"
