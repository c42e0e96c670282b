// Plain palette lookups, index to 32-bit colour, the yardstick of IPicture::Render: built in
// this program with the flags the picture service is built with, and timed beside it in the
// same run. Several ways to write the same loop are timed and the fastest counts, so Render
// is held to the best a plain loop gets out of this compiler and this CPU.
//
// Every loop draws a width x height rectangle of indices into rows `stride` pixels apart. The
// transparent ones keep the destination where mask[index] is 0 and take the colour where it
// is all ones, without a branch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace bench {

using LookupLoop = void (*)(const std::uint8_t* indices, int width, int height, const std::uint32_t* palette,
                            const std::uint32_t* mask, std::uint32_t* target, std::ptrdiff_t stride);

struct NamedLoop {
    const char* name;
    LookupLoop loop;
    bool transparent;  // honours the mask
};

std::span<const NamedLoop> LookupLoops();

}  // namespace bench
