#include "platform/codecs/GifLzw.h"

#include "platform/codecs/GifSubBlockReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <type_traits>

namespace plat::codecs {

namespace {

constexpr std::uint32_t kMaxCodeBits = 12;
constexpr std::uint32_t kTableSize = 1u << kMaxCodeBits;
// A code is fetched with one 8-byte load wherever it starts, so that many bytes past the code
// bytes at hand must be there to read.
constexpr std::size_t kCodeLoadBytes = 8;

// A code's string is kept as the place in the output where it was first written. A new code
// stands for the previous code's string followed by the first pixel of the string after it, and
// those two were written side by side, so the new string is simply a longer run starting where
// the previous one did. Every code, however long, is then emitted as one forward copy from
// earlier output: no prefix chains to walk, no stack to reverse.
//
// Offset and length share one word, so adding an entry is a single store.
struct LzwString {
    std::uint64_t bits;

    static constexpr LzwString Make(std::size_t offset, std::uint32_t length)
    {
        return {static_cast<std::uint32_t>(offset) | (std::uint64_t{length} << 32)};
    }
    std::uint32_t Offset() const { return static_cast<std::uint32_t>(bits); }
    std::uint32_t Length() const { return static_cast<std::uint32_t>(bits >> 32); }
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

// The index of every literal a minimum code size up to 11 has, in order: the source that
// literal codes copy from. A literal past 255 keeps its low byte. The tail covers the 16-byte
// chunk read from the last literal.
constexpr std::size_t kLiterals = std::size_t{1} << kLzwMinCodeSizeHigh;
constexpr std::array<std::uint8_t, kLiterals + 16> kByteValues = [] {
    std::array<std::uint8_t, kLiterals + 16> values{};
    for (std::size_t i = 0; i < kLiterals; ++i) {
        values[i] = static_cast<std::uint8_t>(i);
    }
    return values;
}();

// Every literal's table entry, copied in at the start of a decode: a table of 256 literals
// filled one entry at a time costs a small frame more than decoding its pixels.
constexpr std::array<LzwString, kLiterals> kLiteralStrings = [] {
    std::array<LzwString, kLiterals> strings{};
    for (std::size_t i = 0; i < kLiterals; ++i) {
        strings[i] = LzwString::Make(i, 1);
    }
    return strings;
}();

// The code bytes at hand: window[0, Bits() / 8), followed by kCodeLoadBytes zeros.
class CodeWindow {
public:
    explicit CodeWindow(std::span<const std::uint8_t> chain) : chain(chain) {}
    const std::uint8_t* Bytes() const { return bytes.data(); }
    // Drops the bytes before the one bit `from` lies in and fills the window up behind the
    // rest from the chain; returns the bits now held, of which `from` becomes bit from % 8.
    // The window is full again unless the chain has ended. Kept out of line, so that the
    // decoding function holds one small call rather than the copying.
    [[gnu::noinline]] std::uint64_t Refill(std::uint64_t from, std::uint64_t held)
    {
        const std::size_t used = static_cast<std::size_t>(from >> 3);
        const std::size_t kept = static_cast<std::size_t>(held >> 3) - used;
        // Nothing to keep at the first fill, the only one of most small images.
        if (kept != 0) {
            std::memmove(bytes.data(), bytes.data() + used, kept);
        }
        const std::size_t filled = kept + chain.Read(std::span(bytes).subspan(kept, kLzwCodeWindow - kept));
        std::memset(bytes.data() + filled, 0, kCodeLoadBytes);
        return std::uint64_t{filled} * 8;
    }

private:
    GifSubBlockReader chain;
    // Left uninitialised: only the bytes a refill wrote, and the zeroed load bytes after them,
    // are ever read.
    std::array<std::uint8_t, kLzwCodeWindow + kCodeLoadBytes> bytes;
};

}  // namespace

LzwResult DecodeLzw(std::span<const std::uint8_t> subBlocks, int minCodeSize, std::span<std::uint8_t> paddedOut)
{
    if (minCodeSize < kLzwMinCodeSizeLow || minCodeSize > kLzwMinCodeSizeHigh) {
        return {0, LzwStop::BadCodeSize};
    }
    // An output without its slack is taken as no room for a pixel, so every pixel asked for
    // is there before the first code.
    if (paddedOut.size() <= kLzwOutputSlack) {
        return {0, LzwStop::ImageFull};
    }

    // The code bytes at hand, in[0, windowBits / 8), copied out of the chain a window at a time.
    CodeWindow window(subBlocks);
    const std::uint8_t* const in = window.Bytes();
    std::uint64_t windowBits = 0;
    std::uint8_t* const out = paddedOut.data();
    const std::size_t end = paddedOut.size() - kLzwOutputSlack;
    const std::uint32_t clearCode = 1u << minCodeSize;

    // Only entries below `next` are ever read, and each is written before `next` passes it. A
    // literal's string is its own value in kByteValues.
    std::array<LzwString, kTableSize> table;
    std::memcpy(table.data(), kLiteralStrings.data(), clearCode * sizeof(LzwString));

    std::uint64_t bitPos = 0;
    std::size_t cur = 0;
    std::uint32_t codeSize = 0;
    std::uint32_t codeMask = 0;
    // The table fill at which the codes widen; past any fill once they are 12 bits wide.
    std::uint32_t growAt = 0;
    // The last bit a code of the current width may start at and still lie wholly in the
    // window (negative when none may): one comparison a code, kept up to date as the width and
    // the window change.
    std::int64_t lastStart = -1;
    std::uint32_t next = 0;
    // Where the last code's string was written, and its length.
    std::size_t prevPos = 0;
    std::uint32_t prevLength = 0;

    // Called when the next code would run past the bytes at hand: keeps the bytes from the
    // one the code starts in, fills the window up behind them from the chain, and says whether
    // the code is whole now. It is unless the chain has ended, since the 2 bytes at most that
    // are kept leave room in the window for many codes.
    const auto refill = [&] {
        windowBits = window.Refill(bitPos, windowBits);
        bitPos &= 7;
        lastStart = static_cast<std::int64_t>(windowBits) - codeSize;
        return static_cast<std::int64_t>(bitPos) <= lastStart;
    };
    const auto readCode = [&] {
        const auto code = static_cast<std::uint32_t>(LoadLittleEndian64(in + (bitPos >> 3)) >> (bitPos & 7)) & codeMask;
        bitPos += codeSize;
        return code;
    };
    // The entry every code but clear and end adds: the previous string one pixel longer. A full
    // table adds nothing and the codes stay 12 bits wide until a clear code.
    const auto addEntry = [&](std::uint32_t length) {
        if (next < kTableSize) {
            table[next] = LzwString::Make(prevPos, length);
            ++next;
            if (next == growAt) {
                ++codeSize;
                codeMask = codeMask * 2 + 1;
                growAt = codeSize < kMaxCodeBits ? next * 2 : kTableSize + 1;
                --lastStart;
            }
        }
    };
    enum class Step { Go, Refill, Clear, Stop };
    // Why a run returned Step::Stop: the image is full unless the run set another reason just
    // before. Written once, at the stop, so the codes on their way through pay nothing for it.
    LzwStop stop = LzwStop::ImageFull;
    // Decodes codes after the first of a table until the pixels reach runEnd. With
    // literalsFirst, literals are tested for before anything else, the fastest way through
    // literal-heavy data (noise, dithering); without it literals and strings share one path,
    // free of a branch that would mispredict at every switch between the two. (Bounding the run
    // by pixels rather than by a count of codes spares the loop a counter, which the compiler
    // may well keep in memory. For the same reason a run whose next code is not wholly at hand
    // returns for the refill rather than make it: a call in the loop, however rare, costs it
    // registers on every code.)
    const auto run = [&](auto literalsFirst, std::size_t runEnd) {
        while (cur < runEnd) {
            if (static_cast<std::int64_t>(bitPos) > lastStart) {
                return Step::Refill;
            }
            const std::uint32_t code = readCode();
            if (decltype(literalsFirst)::value && code < clearCode) {
                addEntry(prevLength + 1);
                out[cur] = static_cast<std::uint8_t>(code);
                prevPos = cur++;
                prevLength = 1;
                continue;
            }
            // Any code in the table but the clear code and the end code right after it.
            if (code < next && code - clearCode > 1) {
                const LzwString string = table[code];
                const std::uint8_t* const source = (code < clearCode ? kByteValues.data() : out) + string.Offset();
                addEntry(prevLength + 1);
                if (string.Length() >= end - cur) {
                    CopyRun(out + cur, source, end - cur);
                    cur = end;
                    return Step::Stop;
                }
                CopyRun(out + cur, source, string.Length());
                prevPos = cur;
                prevLength = string.Length();
                cur += string.Length();
                continue;
            }
            if (code == next) {
                // The code being defined right now: the previous string and its own first pixel.
                const std::uint32_t length = prevLength + 1;
                addEntry(length);
                if (length > end - cur) {
                    CopyRun(out + cur, out + prevPos, end - cur);
                    cur = end;
                    return Step::Stop;
                }
                CopyRun(out + cur, out + prevPos, prevLength);
                out[cur + prevLength] = out[prevPos];
                prevPos = cur;
                prevLength = length;
                cur += length;
                continue;
            }
            // The clear code, the end code, or a code past the next free slot, where the image
            // stops.
            if (code == clearCode) {
                return Step::Clear;
            }
            stop = code == clearCode + 1 ? LzwStop::EndCode : LzwStop::BadCode;
            return Step::Stop;
        }
        return cur < end ? Step::Go : Step::Stop;
    };

    for (;;) {
        // A fresh table: at the very start and after every clear code.
        codeSize = static_cast<std::uint32_t>(minCodeSize) + 1;
        codeMask = (1u << codeSize) - 1;
        growAt = codeSize < kMaxCodeBits ? codeMask + 1 : kTableSize + 1;
        lastStart = static_cast<std::int64_t>(windowBits) - codeSize;
        next = clearCode + 2;
        std::uint32_t code;
        do {
            if (static_cast<std::int64_t>(bitPos) > lastStart && !refill()) {
                return {cur, LzwStop::DataRanOut};
            }
            code = readCode();
        } while (code == clearCode);
        // With nothing in the table only a literal can follow; the end code ends the image and
        // any code above it lies past the next free slot. There is room for this pixel: a run
        // that fills the image stops decoding rather than come back here.
        if (code >= clearCode) {
            return {cur, code == clearCode + 1 ? LzwStop::EndCode : LzwStop::BadCode};
        }
        out[cur] = static_cast<std::uint8_t>(code);
        prevPos = cur++;
        prevLength = 1;
        // Only with a minimum code size of 1 does the fresh table already reach the width's
        // limit (entries 0 to 3 of 2-bit codes): the first code is 2 bits wide, and the codes
        // after it 3, since the next of them may be entry 4, the one being defined.
        if (next == growAt) {
            ++codeSize;
            codeMask = codeMask * 2 + 1;
            growAt = next * 2;
            --lastStart;
        }

        // Each run goes the way that suits the one before: literals first when its codes were
        // nearly all single pixels.
        constexpr std::size_t kRunPixels = 1024;
        bool literalsFirst = false;
        Step result;
        do {
            const std::size_t pixelsBefore = cur;
            const std::uint64_t bitsBefore = bitPos;
            const std::size_t runEnd = std::min(end, cur + kRunPixels);
            result = literalsFirst ? run(std::true_type{}, runEnd) : run(std::false_type{}, runEnd);
            // Codes read, near enough: bits over the code size at the end.
            literalsFirst = (cur - pixelsBefore) * codeSize * 4 < (bitPos - bitsBefore) * 5;
            // After the guess above, which takes the bits the run read from bitPos.
            if (result == Step::Refill && !refill()) {
                return {cur, LzwStop::DataRanOut};
            }
        } while (result == Step::Go || result == Step::Refill);
        if (result == Step::Stop) {
            return {cur, stop};
        }
    }
}

}  // namespace plat::codecs
