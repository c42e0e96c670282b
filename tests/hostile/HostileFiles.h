// The files the sweeps and the stress test feed a picture window: every GIF fixture of the
// tree (the fuzz seeds and the regression fixtures with them) and the demo's GIFs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hostile {

// Paths from the top of the source tree, each content once.
std::vector<std::string> SweepFixtures();

std::vector<std::uint8_t> ReadFixture(const std::string& relativePath);

// A test name made of the path's letters and digits.
std::string TestName(const std::string& relativePath);

// Sanitizers slow a load ten times over; the sweeps and the stress test do less under them.
constexpr bool UnderSanitizer()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

}  // namespace hostile
