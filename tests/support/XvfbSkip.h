// Skips the running test in one line when Xvfb is not installed. A macro because GTEST_SKIP
// returns from the function it stands in: use it first in the test body, or in SetUp.
#pragma once

#include "tools/support/XvfbServer.h"

#include <gtest/gtest.h>

#define SKIP_WITHOUT_XVFB()                                                    \
    do {                                                                       \
        if (!::fixture::XvfbServer::Installed()) {                             \
            GTEST_SKIP() << "Xvfb is not installed: the X11 tests do not run"; \
        }                                                                      \
    } while (false)
