// Which function called into the stand-in, taken as a default argument so that it names the
// caller: a refused call says which Win32 call it was. std::source_location would do the
// same, but the clang of the fuzzing build cannot make one with this standard library; the
// builtin it rests on is in both compilers.
#pragma once

namespace plat {

struct CallSite {
    const char* function = "";

    static constexpr CallSite Current(const char* function = __builtin_FUNCTION()) { return CallSite{function}; }
    constexpr const char* function_name() const { return function; }
};

}  // namespace plat
