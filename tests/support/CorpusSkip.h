// Skips the running test, with Corpus::Missing's line as the reason, when a suite of the
// corpus is not there. A macro because GTEST_SKIP returns from the function it stands in: use
// it first in the test body, or in SetUp.
#pragma once

#include "tools/support/Corpus.h"

#include <gtest/gtest.h>

#define SKIP_WITHOUT_CORPUS(suite)                                            \
    do {                                                                      \
        if (const auto missing = ::fixture::Corpus::Missing(suite)) {         \
            GTEST_SKIP() << *missing;                                         \
        }                                                                     \
    } while (false)
