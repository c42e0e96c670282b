/*
 * Three ways of writing the same palette lookup, each in an opaque and a masked version, behind
 * one signature so that a single table can list them. All of them step the indices by width and
 * the target by stride after each row, so the indices must be tightly packed while the target's
 * rows may lie further apart.
 */
#include "bench/LookupLoops.h"

#include <cstring>

namespace bench {
namespace {

// The plainest form, one lookup and one store per pixel, with any unrolling left to the compiler.
void OpaqueSimple(const std::uint8_t* indices, int width, int height, const std::uint32_t* palette,
                  const std::uint32_t*, std::uint32_t* target, std::ptrdiff_t stride)
{
    for (int y = 0; y < height; ++y, indices += width, target += stride)
        for (int x = 0; x < width; ++x) target[x] = palette[indices[x]];
}

// Looks up four colours before it stores any of them. A row of 10 pixels takes two groups, 0 to 3
// and 4 to 7, and leaves 8 and 9 to the tail loop.
void OpaqueUnrolled(const std::uint8_t* indices, int width, int height, const std::uint32_t* palette,
                    const std::uint32_t*, std::uint32_t* target, std::ptrdiff_t stride)
{
    for (int y = 0; y < height; ++y, indices += width, target += stride) {
        int x = 0;
        for (; x + 4 <= width; x += 4) {
            const std::uint32_t a = palette[indices[x]], b = palette[indices[x + 1]];
            const std::uint32_t c = palette[indices[x + 2]], d = palette[indices[x + 3]];
            target[x] = a, target[x + 1] = b, target[x + 2] = c, target[x + 3] = d;
        }
        for (; x < width; ++x) target[x] = palette[indices[x]];
    }
}

// Eight indices read as one word and taken apart by shifts.
void OpaqueWords(const std::uint8_t* indices, int width, int height, const std::uint32_t* palette,
                 const std::uint32_t*, std::uint32_t* target, std::ptrdiff_t stride)
{
    for (int y = 0; y < height; ++y, indices += width, target += stride) {
        int x = 0;
        // Only full groups of eight are read as a word, so the read never passes the end of the
        // row: a width of 20 gives two groups and a tail of four.
        for (; x + 8 <= width; x += 8) {
            std::uint64_t w;
            // memcpy allows the read at any alignment, which a cast to a 64-bit pointer would not.
            std::memcpy(&w, indices + x, sizeof w);
            // Takes the lowest byte first, which is the leftmost pixel on a little-endian CPU: the
            // indices 1, 2 start the word as ...0201 (hex), giving 1, and 2 after the shift.
            for (int k = 0; k < 8; ++k, w >>= 8) target[x + k] = palette[w & 0xFF];
        }
        for (; x < width; ++x) target[x] = palette[indices[x]];
    }
}

// Works bit by bit: a mask of FFFFFFFF (hex) yields the colour and 0 yields the old pixel. A mask
// in between would mix bits, not average the two.
inline std::uint32_t Blend(std::uint32_t colour, std::uint32_t mask, std::uint32_t old)
{
    return (colour & mask) | (old & ~mask);
}

// Reads the target as well as writing it, so the destination must hold valid pixels beforehand.
void MaskedSimple(const std::uint8_t* indices, int width, int height, const std::uint32_t* palette,
                  const std::uint32_t* mask, std::uint32_t* target, std::ptrdiff_t stride)
{
    for (int y = 0; y < height; ++y, indices += width, target += stride)
        for (int x = 0; x < width; ++x) target[x] = Blend(palette[indices[x]], mask[indices[x]], target[x]);
}

void MaskedUnrolled(const std::uint8_t* indices, int width, int height, const std::uint32_t* palette,
                    const std::uint32_t* mask, std::uint32_t* target, std::ptrdiff_t stride)
{
    for (int y = 0; y < height; ++y, indices += width, target += stride) {
        int x = 0;
        for (; x + 4 <= width; x += 4) {
            // Each index serves two tables, the palette and the mask, so it is read once and kept.
            const std::uint8_t i0 = indices[x], i1 = indices[x + 1], i2 = indices[x + 2], i3 = indices[x + 3];
            const std::uint32_t a = Blend(palette[i0], mask[i0], target[x]);
            const std::uint32_t b = Blend(palette[i1], mask[i1], target[x + 1]);
            const std::uint32_t c = Blend(palette[i2], mask[i2], target[x + 2]);
            const std::uint32_t d = Blend(palette[i3], mask[i3], target[x + 3]);
            target[x] = a, target[x + 1] = b, target[x + 2] = c, target[x + 3] = d;
        }
        for (; x < width; ++x) target[x] = Blend(palette[indices[x]], mask[indices[x]], target[x]);
    }
}

void MaskedWords(const std::uint8_t* indices, int width, int height, const std::uint32_t* palette,
                 const std::uint32_t* mask, std::uint32_t* target, std::ptrdiff_t stride)
{
    for (int y = 0; y < height; ++y, indices += width, target += stride) {
        int x = 0;
        for (; x + 8 <= width; x += 8) {
            std::uint64_t w;
            std::memcpy(&w, indices + x, sizeof w);
            // The same byte picks both colour and mask, so the shift has to wait until both
            // lookups are done.
            for (int k = 0; k < 8; ++k, w >>= 8) target[x + k] = Blend(palette[w & 0xFF], mask[w & 0xFF], target[x + k]);
        }
        for (; x < width; ++x) target[x] = Blend(palette[indices[x]], mask[indices[x]], target[x]);
    }
}

// The last field must be true exactly for the loops that read the mask; the opaque ones ignore
// that argument.
constexpr NamedLoop kLoops[] = {
    {"opaque-simple", OpaqueSimple, false},       {"opaque-unrolled", OpaqueUnrolled, false},
    {"opaque-words", OpaqueWords, false},         {"transparent-simple", MaskedSimple, true},
    {"transparent-unrolled", MaskedUnrolled, true}, {"transparent-words", MaskedWords, true},
};

}  // namespace

// The span points at a constant with static lifetime, so callers may keep it.
std::span<const NamedLoop> LookupLoops() { return kLoops; }

}  // namespace bench
