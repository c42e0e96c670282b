/*
 * Turns the bytes of an icon or cursor group into a list of entries, and picks from such a list
 * the one that suits a wanted size. The parser checks the header and the whole length first, so
 * its loop reads without further checks. The picker returns a pointer into the caller's list,
 * which must outlive it.
 */
#include "platform/user/model/IconDirectory.h"

#include "platform/codecs/ByteOrder.h"

#include <bit>
#include <cstdlib>
#include <tuple>

namespace plat::user {

namespace {

using codecs::LoadU16Le;
using codecs::LoadU32Le;

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 14;

}  // namespace

std::optional<std::vector<IconDirectoryEntry>> ParseIconDirectory(std::span<const std::uint8_t> bytes, bool cursor)
{
    if (bytes.size() < kHeaderSize || LoadU16Le(bytes, 0) != 0 || LoadU16Le(bytes, 2) != (cursor ? 2 : 1))
        return std::nullopt;
    const std::size_t count = LoadU16Le(bytes, 4);
    if (count == 0 || bytes.size() < kHeaderSize + count * kEntrySize) return std::nullopt;

    std::vector<IconDirectoryEntry> entries(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kHeaderSize + i * kEntrySize;
        IconDirectoryEntry& e = entries[i];
        if (cursor) {
            e.width = LoadU16Le(bytes, at);
            e.height = LoadU16Le(bytes, at + 2) / 2;
        } else {
            e.width = bytes[at] == 0 ? 256 : bytes[at];
            e.height = bytes[at + 1] == 0 ? 256 : bytes[at + 1];
            // Some compilers leave the depth out and give only the colour count.
            const unsigned colors = bytes[at + 2];
            // 16 colours give 4 bits; a count that is no power of two is rounded up first, so 20
            // becomes 32 and gives 5.
            e.bitCount = colors != 0 ? std::countr_zero(std::bit_ceil(colors)) : 0;
        }
        if (const int depth = LoadU16Le(bytes, at + 6); depth != 0) e.bitCount = depth;
        e.bytes = LoadU32Le(bytes, at + 8);
        e.id = LoadU16Le(bytes, at + 12);
    }
    return entries;
}

const IconDirectoryEntry* BestIconEntry(std::span<const IconDirectoryEntry> entries, int width, int height)
{
    // Ordered by distance, then size (shrinking looks better than growing), then depth.
    auto rank = [&](const IconDirectoryEntry& e) {
        const long distance = std::labs(long{e.width} - width) + std::labs(long{e.height} - height);
        // The distance is negated so that the greatest tuple is the nearest. For 32 x 32 wanted,
        // 48 x 48 and 16 x 16 both give -32, and the area decides: 2304 against 256.
        return std::tuple(-distance, long{e.width} * e.height, e.bitCount);
    };
    const IconDirectoryEntry* best = nullptr;
    // An empty list leaves null.
    for (const IconDirectoryEntry& e : entries)
        if (!best || rank(e) > rank(*best)) best = &e;
    return best;
}

}  // namespace plat::user
