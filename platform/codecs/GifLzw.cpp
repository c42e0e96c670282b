#include "GifLzw.h"

#include <array>
#include <bit>
#include <cstring>

namespace plat::codecs {

namespace {

constexpr std::uint32_t kMaxCodeBits = 12;
constexpr std::uint32_t kTableSize = 1u << kMaxCodeBits;

// A code's string is kept as the place in the output where it was first written. A new code
// stands for the previous code's string followed by the first pixel of the string after it, and
// those two were written side by side, so the new string is simply a longer run starting where
// the previous one did. Every code, however long, is then emitted as one forward copy from
// earlier output: no prefix chains to walk, no stack to reverse.
struct LzwString {
    std::uint32_t offset;
    std::uint32_t length;
};

inline std::uint64_t LoadLittleEndian64(const std::uint8_t* bytes)
{
    std::uint64_t value;
    std::memcpy(&value, bytes, sizeof value);
    if constexpr (std::endian::native == std::endian::big) {
        value = __builtin_bswap64(value);
    }
    return value;
}

// Copies in 16-byte chunks. Correct as long as the source's first length bytes lie wholly
// before dst (they are read before anything at or after dst is written); whatever is read past
// them lands past dst + length, in bytes that later output or the slack overwrites.
inline void CopyRun(std::uint8_t* dst, const std::uint8_t* src, std::size_t length)
{
    for (;;) {
        std::uint8_t chunk[16];
        std::memcpy(chunk, src, sizeof chunk);
        std::memcpy(dst, chunk, sizeof chunk);
        if (length <= sizeof chunk) {
            return;
        }
        length -= sizeof chunk;
        src += sizeof chunk;
        dst += sizeof chunk;
    }
}

}  // namespace

std::size_t DecodeLzw(std::span<const std::uint8_t> paddedCodes, int minCodeSize, std::span<std::uint8_t> paddedOut)
{
    if (minCodeSize < kLzwMinCodeSizeLow || minCodeSize > kLzwMinCodeSizeHigh ||
        paddedCodes.size() < kLzwInputPadding || paddedOut.size() < kLzwOutputSlack) {
        return 0;
    }

    const std::uint8_t* const in = paddedCodes.data();
    const std::uint64_t totalBits = std::uint64_t{paddedCodes.size() - kLzwInputPadding} * 8;
    std::uint8_t* const out = paddedOut.data();
    const std::size_t end = paddedOut.size() - kLzwOutputSlack;

    const std::uint32_t clearCode = 1u << minCodeSize;
    const std::uint32_t endCode = clearCode + 1;

    // Only entries below `next` are ever read, and each is written before `next` passes it.
    std::array<LzwString, kTableSize> table;
    std::uint64_t bitPos = 0;
    std::size_t cur = 0;

    for (;;) {
        // A fresh table: at the very start and after every clear code.
        std::uint32_t codeSize = static_cast<std::uint32_t>(minCodeSize) + 1;
        std::uint32_t codeMask = (1u << codeSize) - 1;
        std::uint32_t next = clearCode + 2;
        std::uint32_t code;
        do {
            if (bitPos + codeSize > totalBits) {
                return cur;
            }
            code = static_cast<std::uint32_t>(LoadLittleEndian64(in + (bitPos >> 3)) >> (bitPos & 7)) & codeMask;
            bitPos += codeSize;
        } while (code == clearCode);
        // With nothing in the table only a literal can follow; the end code ends the image and
        // any code above it lies past the next free slot.
        if (code >= clearCode || cur >= end) {
            return cur;
        }
        out[cur] = static_cast<std::uint8_t>(code);
        std::size_t prevPos = cur++;
        std::uint32_t prevLength = 1;

        for (;;) {
            if (cur >= end || bitPos + codeSize > totalBits) {
                return cur;
            }
            code = static_cast<std::uint32_t>(LoadLittleEndian64(in + (bitPos >> 3)) >> (bitPos & 7)) & codeMask;
            bitPos += codeSize;

            // The entry every code but clear and end adds: the previous string one pixel longer.
            // A full table adds nothing and the codes stay 12 bits wide until a clear code.
            const auto addEntry = [&](std::uint32_t length) {
                if (next < kTableSize) {
                    table[next] = {static_cast<std::uint32_t>(prevPos), length};
                    ++next;
                    if (next > codeMask && codeSize < kMaxCodeBits) {
                        ++codeSize;
                        codeMask = codeMask * 2 + 1;
                    }
                }
            };

            if (code < clearCode) {
                addEntry(prevLength + 1);
                out[cur] = static_cast<std::uint8_t>(code);
                prevPos = cur++;
                prevLength = 1;
            } else if (code > endCode && code < next) {
                const LzwString string = table[code];
                addEntry(prevLength + 1);
                const std::size_t room = end - cur;
                if (string.length >= room) {
                    CopyRun(out + cur, out + string.offset, room);
                    return end;
                }
                CopyRun(out + cur, out + string.offset, string.length);
                prevPos = cur;
                prevLength = string.length;
                cur += string.length;
            } else if (code == next) {
                // The code being defined right now: the previous string and its own first pixel.
                const std::uint32_t length = prevLength + 1;
                addEntry(length);
                const std::size_t room = end - cur;
                if (length > room) {
                    CopyRun(out + cur, out + prevPos, room);
                    return end;
                }
                CopyRun(out + cur, out + prevPos, prevLength);
                out[cur + prevLength] = out[prevPos];
                prevPos = cur;
                prevLength = length;
                cur += length;
            } else if (code == clearCode) {
                break;
            } else {
                // The end code, or a code past the next free slot: the image stops here.
                return cur;
            }
        }
    }
}

}  // namespace plat::codecs
