// Resources taken away or replaced for one test, to see what a program does without them.
//
//     plat::testing::ResourceOverrides overrides;
//     overrides.Remove("GIF", 103);                 // the banner is missing
//     overrides.Replace(RT_DIALOG, 101, bytes);     // a template without a control
//     ...                                           // run the program
//     // the destructor puts every resource back
#pragma once

#include "platform/win32/WinTypes.h"

#include <cstdint>
#include <span>

namespace plat::testing {

class ResourceOverrides {
public:
    ResourceOverrides() = default;
    ~ResourceOverrides();
    ResourceOverrides(const ResourceOverrides&) = delete;
    ResourceOverrides& operator=(const ResourceOverrides&) = delete;

    // The type as a lookup call takes it: a string ("GIF") or MAKEINTRESOURCE (RT_DIALOG).
    void Remove(LPCSTR type, WORD id);
    void Replace(LPCSTR type, WORD id, std::span<const std::uint8_t> bytes);
};

}  // namespace plat::testing
