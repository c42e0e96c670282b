#include "GifLzw.h"

#include <array>
#include <bit>
#include <cstring>
#include <type_traits>

namespace plat::codecs {

namespace {

constexpr std::uint32_t kMaxCodeBits = 12;
constexpr std::uint32_t kTableSize = 1u << kMaxCodeBits;
constexpr std::size_t kChunk = 16;
// Past the pixels: first the bytes copies may run over, then every byte value in order, which
// literal codes copy from (with a chunk's worth after the last value, for the read past it).
constexpr std::size_t kOverrun = 2 * kChunk;
constexpr std::size_t kByteValuesBytes = 256 + kChunk;
static_assert(kLzwOutputSlack >= kOverrun + kByteValuesBytes);

// A code's string is kept as the place in the output where it was first written. A new code
// stands for the previous code's string followed by the first pixel of the string after it, and
// those two were written side by side, so the new string is the previous one's run made one
// longer. Every code, however long, is then emitted as one forward copy from earlier output: no
// prefix chains to walk, no stack to reverse. A literal's string is its byte value in the slack.
//
// Offset and length share one word: adding an entry is one add and one store.
struct LzwString {
    std::uint64_t bits;

    static constexpr std::uint64_t kOneLonger = std::uint64_t{1} << 32;

    static LzwString Make(std::size_t offset, std::uint32_t length)
    {
        return {static_cast<std::uint32_t>(offset) | (std::uint64_t{length} << 32)};
    }
    std::uint32_t Offset() const { return static_cast<std::uint32_t>(bits); }
    std::uint32_t Length() const { return static_cast<std::uint32_t>(bits >> 32); }
    LzwString Longer() const { return {bits + kOneLonger}; }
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

// Copies in whole chunks. Correct as long as the source's first length bytes lie wholly before
// dst (each chunk is read before anything at or after dst is written); what is read past them
// lands past dst + length, in bytes that later output or the overrun area takes.
inline void CopyRun(std::uint8_t* dst, const std::uint8_t* src, std::size_t length)
{
    for (;;) {
        std::uint8_t chunk[kChunk];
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
    // Away from both ends a code can neither run out of bits nor out of room, whatever it is,
    // and is decoded without testing for either.
    const std::uint64_t carefreeBits = totalBits > kMaxCodeBits ? totalBits - kMaxCodeBits : 0;
    const std::size_t carefreeEnd = end > kTableSize ? end - kTableSize : 0;

    const std::uint32_t clearCode = 1u << minCodeSize;

    // Only entries below `next` are ever read, and each is written before `next` passes it.
    std::array<LzwString, kTableSize> table;
    const std::size_t byteValues = end + kOverrun;
    for (std::uint32_t literal = 0; literal < 256; ++literal) {
        out[byteValues + literal] = static_cast<std::uint8_t>(literal);
    }
    for (std::uint32_t literal = 0; literal < clearCode; ++literal) {
        table[literal] = LzwString::Make(byteValues + literal, 1);
    }

    std::uint64_t bitPos = 0;
    std::size_t cur = 0;
    std::uint32_t codeSize = 0;
    std::uint32_t codeMask = 0;
    std::uint32_t next = 0;
    // Where the last code's string was written.
    LzwString previous{};

    const auto readCode = [&] {
        const auto code = static_cast<std::uint32_t>(LoadLittleEndian64(in + (bitPos >> 3)) >> (bitPos & 7)) & codeMask;
        bitPos += codeSize;
        return code;
    };
    // The entry every code but clear and end adds: the previous string one pixel longer. A full
    // table adds nothing and the codes stay 12 bits wide until a clear code.
    const auto addEntry = [&] {
        if (next < kTableSize) {
            table[next] = previous.Longer();
            ++next;
            if (next > codeMask && next < kTableSize) {
                ++codeSize;
                codeMask = codeMask * 2 + 1;
            }
        }
    };
    enum class Step { Go, Clear, Stop };
    // One code after the first of a table; `checked` when near the end of the codes or of the
    // pixels.
    const auto step = [&](auto checked) {
        constexpr bool kChecked = decltype(checked)::value;
        if (kChecked && (cur >= end || bitPos + codeSize > totalBits)) {
            return Step::Stop;
        }
        const std::uint32_t code = readCode();
        // Any code in the table but the clear code and the end code right after it. Literals
        // take this path too: a mix of literals and strings costs no unpredictable branch.
        if (code < next && code - clearCode > 1) {
            const LzwString string = table[code];
            addEntry();
            const std::uint32_t length = string.Length();
            if (kChecked && length >= end - cur) {
                CopyRun(out + cur, out + string.Offset(), end - cur);
                cur = end;
                return Step::Stop;
            }
            CopyRun(out + cur, out + string.Offset(), length);
            previous = LzwString::Make(cur, length);
            cur += length;
            return Step::Go;
        }
        if (code == next) {
            // The code being defined right now: the previous string and its own first pixel.
            addEntry();
            const std::uint32_t length = previous.Length() + 1;
            if (kChecked && length > end - cur) {
                CopyRun(out + cur, out + previous.Offset(), end - cur);
                cur = end;
                return Step::Stop;
            }
            CopyRun(out + cur, out + previous.Offset(), length - 1);
            out[cur + length - 1] = out[previous.Offset()];
            previous = LzwString::Make(cur, length);
            cur += length;
            return Step::Go;
        }
        // The clear code, the end code, or a code past the next free slot, where the image stops.
        return code == clearCode ? Step::Clear : Step::Stop;
    };

    for (;;) {
        // A fresh table: at the very start and after every clear code.
        codeSize = static_cast<std::uint32_t>(minCodeSize) + 1;
        codeMask = (1u << codeSize) - 1;
        next = clearCode + 2;
        std::uint32_t code;
        do {
            if (bitPos + codeSize > totalBits) {
                return cur;
            }
            code = readCode();
        } while (code == clearCode);
        // With nothing in the table only a literal can follow; the end code ends the image and
        // any code above it lies past the next free slot.
        if (code >= clearCode || cur >= end) {
            return cur;
        }
        out[cur] = static_cast<std::uint8_t>(code);
        previous = LzwString::Make(cur, 1);
        ++cur;

        Step result;
        do {
            result = (bitPos <= carefreeBits && cur <= carefreeEnd) ? step(std::false_type{}) : step(std::true_type{});
        } while (result == Step::Go);
        if (result == Step::Stop) {
            return cur;
        }
    }
}

}  // namespace plat::codecs
