// Whether the build runs under the address sanitizer, told the same way to GCC and Clang.
//
// Memory that the stand-in keeps for reuse (a released stream, a freed global block, the
// blocks of released pictures) goes back to the heap under the sanitizer instead, so that a
// use after release is still caught.
#pragma once

namespace plat {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace plat
