#include "platform/codecs/GifLzw.h"

#include "platform/codecs/GifSubBlockReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace plat::codecs {

namespace {

constexpr std::uint32_t kMaxCodeBits = 12;
constexpr std::uint32_t kTableSize = 1u << kMaxCodeBits;
// A code is fetched with one 8-byte load wherever it starts, so that many bytes past the code
// bytes at hand must be there to read.
constexpr std::size_t kCodeLoadBytes = 8;

// A code's string is kept as the place where it was first written. A new code stands for the
// previous code's string followed by the first pixel of the string after it, and those two were
// written side by side, so the new string is simply a longer run starting where the previous one
// did. Every code, however long, is then emitted as one forward copy from earlier output: no
// prefix chains to walk, no stack to reverse. A literal's string is its own value in
// kByteValues, so that literals and strings take one path through the decoding loop, with no
// branch between the two to mispredict on noisy data.
//
// The clear and end codes hold kControlLength, longer than any run leaves room for: the one
// test every code makes, for a string that would reach the end of the run, sends them off the
// fast path too.
constexpr std::uint16_t kControlLength = 0xffff;
// Pixels a run decodes at most: fewer than kControlLength, so that no run has room for a control
// code's string, and few enough that the way through the codes is chosen again often.
constexpr std::size_t kRunPixels = 1024;
static_assert(kRunPixels < kControlLength && kTableSize < kControlLength);

// Every code's string: where it starts (in the output, or in kByteValues for a literal) and its
// length, in two arrays: 10 bytes an entry, where pairs of the two would be padded to 16.
struct LzwTable {
    std::array<const std::uint8_t*, kTableSize> source;
    std::array<std::uint16_t, kTableSize> length;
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

// Every literal's source and length, copied in at the start of a decode: a table of 256 literals
// filled one entry at a time costs a small frame more than decoding its pixels.
constexpr std::array<const std::uint8_t*, kLiterals> kLiteralSources = [] {
    std::array<const std::uint8_t*, kLiterals> sources{};
    for (std::size_t i = 0; i < kLiterals; ++i) {
        sources[i] = kByteValues.data() + i;
    }
    return sources;
}();

constexpr std::array<std::uint16_t, kLiterals> kLiteralLengths = [] {
    std::array<std::uint16_t, kLiterals> lengths{};
    lengths.fill(1);
    return lengths;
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

// One decode's state. The decoding loops take it into locals and give it back when they return,
// so that the compiler keeps it in registers on the way through the codes rather than in memory
// that every code would load and store.
class LzwDecoder {
public:
    LzwDecoder(std::span<const std::uint8_t> subBlocks, int minCodeSize, std::span<std::uint8_t> paddedOut)
        : window(subBlocks),
          out(paddedOut.data()),
          end(paddedOut.data() + (paddedOut.size() - kLzwOutputSlack)),
          minCodeSize(static_cast<std::uint32_t>(minCodeSize)),
          clearCode(1u << minCodeSize)
    {
        // Only entries below `next` are ever read, and each is written before `next` passes it;
        // the literals and the two control codes are the same for every table of the image.
        // A few colours, as most small images have, take a copy of fixed size that needs no
        // call; entries past the literals are free to overwrite.
        constexpr std::uint32_t kFewLiterals = 16;
        const std::uint32_t copied = clearCode <= kFewLiterals ? kFewLiterals : clearCode;
        if (copied == kFewLiterals) {
            std::memcpy(table.source.data(), kLiteralSources.data(), kFewLiterals * sizeof(const std::uint8_t*));
            std::memcpy(table.length.data(), kLiteralLengths.data(), kFewLiterals * sizeof(std::uint16_t));
        } else {
            std::memcpy(table.source.data(), kLiteralSources.data(), copied * sizeof(const std::uint8_t*));
            std::memcpy(table.length.data(), kLiteralLengths.data(), copied * sizeof(std::uint16_t));
        }
        for (const std::uint32_t control : {clearCode, clearCode + 1}) {
            table.source[control] = kByteValues.data();
            table.length[control] = kControlLength;
        }
    }

    LzwResult Decode();

private:
    // Why a decoding loop returned. Slow: the next code is at hand but is none the loop decodes
    // (the end code, a code past the next free entry, a string reaching the end of the run).
    // Clear: a clear code was read, and nothing after it. Full: the last entry of the table
    // was just added. ImageFull: the last pixel is written.
    enum class Step { Refill, Slow, Clear, Full, ImageFull };
    enum class Outcome { Go, Clear, Stop };

    template <bool literalsFirst> Step Run(std::uint8_t* runEnd);
    Step RunFullTable(std::uint8_t* runEnd);
    // Decodes the next code, which is at hand, whatever it is: whether decoding goes on with
    // this table, with a fresh one, or stops (for the reason in `stop`).
    Outcome DecodeOne();
    // Keeps the bytes from the one the next code starts in, fills the window up behind them
    // from the chain, and says whether that code is whole now. It is unless the chain has
    // ended, since the 2 bytes at most that are kept leave room in the window for many codes.
    bool Refill()
    {
        windowBits = window.Refill(bitPos, windowBits);
        bitPos &= 7;
        lastStart = static_cast<std::int64_t>(windowBits) - codeSize;
        return static_cast<std::int64_t>(bitPos) <= lastStart;
    }
    bool CodeAtHand() const { return static_cast<std::int64_t>(bitPos) <= lastStart; }
    std::uint32_t ReadCode()
    {
        const auto code = static_cast<std::uint32_t>(LoadLittleEndian64(window.Bytes() + (bitPos >> 3)) >> (bitPos & 7)) & codeMask;
        bitPos += codeSize;
        return code;
    }
    bool Full() const { return next == kTableSize; }
    void FreshTable()
    {
        codeSize = minCodeSize + 1;
        codeMask = (1u << codeSize) - 1;
        lastStart = static_cast<std::int64_t>(windowBits) - codeSize;
        next = clearCode + 2;
    }

    CodeWindow window;
    LzwTable table;
    std::uint8_t* const out;
    std::uint8_t* const end;
    const std::uint32_t minCodeSize;
    const std::uint32_t clearCode;

    // The code bytes at hand are window.Bytes()[0, windowBits / 8); the next code starts at bitPos.
    std::uint64_t windowBits = 0;
    std::uint64_t bitPos = 0;
    // The last bit a code of the current width may start at and still lie wholly in the
    // window (negative when none may): one comparison a code, kept up to date as the width and
    // the window change.
    std::int64_t lastStart = -1;
    std::uint32_t codeSize = 0;
    // The codes widen when the table fills up to codeMask + 1, and at 12 bits stay as wide: a
    // full table adds nothing until a clear code.
    std::uint32_t codeMask = 0;
    std::uint32_t next = 0;
    // The next pixel, and where the last code's string was written: it ends at `dst`.
    std::uint8_t* dst = nullptr;
    std::uint8_t* prev = nullptr;
    // Why decoding stopped, once DecodeOne has said it does not go on.
    LzwStop stop = LzwStop::ImageFull;
};

// Decodes codes after the first of a table while their strings end before runEnd, which lies
// at most kRunPixels past dst; or, when runEnd is the end of the image, also the string that
// reaches it. With literalsFirst, literals are tested for before anything else, the fastest way
// through literal-heavy data (noise, dithering); without it literals and strings share one path,
// free of a branch that would mispredict at every switch between the two. A code the loop does
// not decode is left unread for DecodeOne. (A loop whose next code is not wholly at hand returns
// for the refill rather than make it: a call in the loop, however rare, costs it registers on
// every code.)
template <bool literalsFirst>
LzwDecoder::Step LzwDecoder::Run(std::uint8_t* const runEnd)
{
    const std::uint8_t* const in = window.Bytes();
    // Compared as addresses, so that a control code's length reaching far past the output
    // makes no pointer outside it.
    const std::uintptr_t runEndAt = reinterpret_cast<std::uintptr_t>(runEnd);
    std::uint64_t bits = bitPos;
    std::int64_t last = lastStart;
    std::uint32_t size = codeSize;
    std::uint32_t mask = codeMask;
    std::uint32_t nextCode = next;
    std::uint8_t* to = dst;
    std::uint8_t* from = prev;
    Step step;
    for (;;) {
        if (static_cast<std::int64_t>(bits) > last) {
            step = Step::Refill;
            break;
        }
        const auto code = static_cast<std::uint32_t>(LoadLittleEndian64(in + (bits >> 3)) >> (bits & 7)) & mask;
        // The entry every code adds: the previous string one pixel longer. Written before the
        // code is known to be one this loop decodes, which does no harm: the entry lies past
        // the last one in use, and whatever decodes the code writes it again.
        const auto addedLength = static_cast<std::uint16_t>(to - from + 1);
        table.source[nextCode] = from;
        table.length[nextCode] = addedLength;
        if (literalsFirst && code < clearCode) {
            if (reinterpret_cast<std::uintptr_t>(to) + 1 >= runEndAt) {
                step = Step::Slow;
                break;
            }
            *to = static_cast<std::uint8_t>(code);
            from = to;
            ++to;
        } else if (code < nextCode) {
            const std::uint32_t length = table.length[code];
            const std::uint8_t* const source = table.source[code];
            if (reinterpret_cast<std::uintptr_t>(to) + length >= runEndAt) [[unlikely]] {
                if (code == clearCode) {
                    // Images with many clear codes go from one table to the next in a few
                    // pixels, so the fresh table and its first code, a literal, are taken here
                    // and then, past any more clear codes; anything else is left to Decode,
                    // once the clear codes are read.
                    bits += size;
                    const std::uint32_t freshSize = minCodeSize + 1;
                    const std::int64_t freshLast = last + size - freshSize;
                    const std::uint32_t freshMask = (1u << freshSize) - 1;
                    std::uint32_t first = clearCode;
                    while (static_cast<std::int64_t>(bits) <= freshLast &&
                           (first = static_cast<std::uint32_t>(LoadLittleEndian64(in + (bits >> 3)) >> (bits & 7)) &
                                    freshMask) == clearCode) {
                        bits += freshSize;
                    }
                    if (first >= clearCode || reinterpret_cast<std::uintptr_t>(to) + 1 >= runEndAt) {
                        step = Step::Clear;
                        break;
                    }
                    bits += freshSize;
                    size = freshSize;
                    last = freshLast;
                    mask = freshMask;
                    nextCode = clearCode + 2;
                    *to = static_cast<std::uint8_t>(first);
                    from = to;
                    ++to;
                    if (nextCode > mask) {
                        // A minimum code size of 1, as after the first code of the image.
                        ++size;
                        mask = mask * 2 + 1;
                        --last;
                    }
                    continue;
                }
                if (runEndAt != reinterpret_cast<std::uintptr_t>(end) || code == clearCode + 1) {
                    step = Step::Slow;
                    break;
                }
                // The string that fills the image: as much of it as there is room for. Nothing
                // of the state but the pixels matters any more.
                CopyRun(to, source, static_cast<std::size_t>(end - to));
                dst = end;
                return Step::ImageFull;
            }
            CopyRun(to, source, length);
            from = to;
            to += length;
        } else if (code == nextCode) {
            // The code being defined right now: the previous string and its own first pixel.
            if (reinterpret_cast<std::uintptr_t>(to) + addedLength >= runEndAt) [[unlikely]] {
                if (runEndAt != reinterpret_cast<std::uintptr_t>(end)) {
                    step = Step::Slow;
                    break;
                }
                // As much of it as there is room for: when that is not all of it, it lies
                // wholly in the previous string, written before `to`.
                const auto room = static_cast<std::size_t>(end - to);
                CopyRun(to, from, std::min<std::size_t>(room, addedLength - 1u));
                if (room == addedLength) {
                    to[addedLength - 1] = *from;
                }
                dst = end;
                return Step::ImageFull;
            }
            CopyRun(to, from, addedLength - 1u);
            to[addedLength - 1] = *from;
            from = to;
            to += addedLength;
        } else {
            step = Step::Slow;
            break;
        }
        bits += size;
        if (++nextCode > mask) {
            if (size == kMaxCodeBits) {
                step = Step::Full;
                break;
            }
            ++size;
            mask = mask * 2 + 1;
            --last;
        }
    }
    bitPos = bits;
    lastStart = last;
    codeSize = size;
    codeMask = mask;
    next = nextCode;
    dst = to;
    prev = from;
    return step;
}

// As Run once all 4096 entries are in use: nothing is added and every code but the control
// codes is in the table. Where the last string began is not kept, since nothing is built from
// it before the next clear code.
LzwDecoder::Step LzwDecoder::RunFullTable(std::uint8_t* const runEnd)
{
    const std::uint8_t* const in = window.Bytes();
    const std::uintptr_t runEndAt = reinterpret_cast<std::uintptr_t>(runEnd);
    std::uint64_t bits = bitPos;
    const std::int64_t last = lastStart;
    std::uint8_t* to = dst;
    Step step;
    for (;;) {
        if (static_cast<std::int64_t>(bits) > last) {
            step = Step::Refill;
            break;
        }
        const auto code = static_cast<std::uint32_t>(LoadLittleEndian64(in + (bits >> 3)) >> (bits & 7)) & (kTableSize - 1);
        const std::uint32_t length = table.length[code];
        if (reinterpret_cast<std::uintptr_t>(to) + length >= runEndAt) {
            if (code == clearCode) {
                bits += kMaxCodeBits;
                step = Step::Clear;
            } else {
                step = Step::Slow;
            }
            break;
        }
        CopyRun(to, table.source[code], length);
        to += length;
        bits += kMaxCodeBits;
    }
    bitPos = bits;
    dst = to;
    return step;
}

LzwDecoder::Outcome LzwDecoder::DecodeOne()
{
    const std::uint32_t code = ReadCode();
    if (code == clearCode) {
        return Outcome::Clear;
    }
    if (code == clearCode + 1 || code > next) {
        stop = code == clearCode + 1 ? LzwStop::EndCode : LzwStop::BadCode;
        return Outcome::Stop;
    }
    // A full table has no entry being defined: `next` is past every code.
    const bool defining = code == next;
    const std::uint8_t* const source = defining ? prev : table.source[code];
    const std::size_t length = defining ? static_cast<std::size_t>(dst - prev) + 1 : table.length[code];
    if (!Full()) {
        table.source[next] = prev;
        table.length[next] = static_cast<std::uint16_t>(dst - prev + 1);
        if (++next > codeMask && codeSize < kMaxCodeBits) {
            ++codeSize;
            codeMask = codeMask * 2 + 1;
            --lastStart;
        }
    }
    const auto room = static_cast<std::size_t>(end - dst);
    if (length > room) {
        // Only the part that fits; for the code being defined that lies wholly in the previous
        // string, written before dst.
        CopyRun(dst, source, room);
        dst = end;
        stop = LzwStop::ImageFull;
        return Outcome::Stop;
    }
    if (defining) {
        CopyRun(dst, source, length - 1);
        dst[length - 1] = *source;
    } else {
        CopyRun(dst, source, length);
    }
    prev = dst;
    dst += length;
    return Outcome::Go;
}

LzwResult LzwDecoder::Decode()
{
    const auto decoded = [&] { return static_cast<std::size_t>(dst - out); };
    dst = out;
    for (;;) {
        // A fresh table: at the very start and after every clear code.
        FreshTable();
        std::uint32_t code;
        do {
            if (!CodeAtHand() && !Refill()) {
                return {decoded(), LzwStop::DataRanOut};
            }
            code = ReadCode();
        } while (code == clearCode);
        // With nothing in the table only a literal can follow; the end code ends the image and
        // any code above it lies past the next free slot. There is room for this pixel: decoding
        // stops the moment the image is full rather than come back here.
        if (code >= clearCode) {
            return {decoded(), code == clearCode + 1 ? LzwStop::EndCode : LzwStop::BadCode};
        }
        *dst = static_cast<std::uint8_t>(code);
        prev = dst++;
        // Only with a minimum code size of 1 does the fresh table already reach the width's
        // limit (entries 0 to 3 of 2-bit codes): the first code is 2 bits wide, and the codes
        // after it 3, since the next of them may be entry 4, the one being defined.
        if (next > codeMask) {
            ++codeSize;
            codeMask = codeMask * 2 + 1;
            --lastStart;
        }

        // Each run goes the way that suits the one before: literals first when its codes were
        // nearly all single pixels.
        bool literalsFirst = false;
        for (;;) {
            if (dst == end) {
                return {decoded(), LzwStop::ImageFull};
            }
            std::uint8_t* const runEnd = dst + std::min(static_cast<std::size_t>(end - dst), kRunPixels);
            const std::uint8_t* const runStart = dst;
            const std::uint64_t bitsBefore = bitPos;
            const Step step = Full() ? RunFullTable(runEnd) : literalsFirst ? Run<true>(runEnd) : Run<false>(runEnd);
            if (step == Step::ImageFull) {
                return {decoded(), LzwStop::ImageFull};
            }
            // Codes read, near enough: bits over the code size at the end. Taken before a
            // refill moves bitPos.
            literalsFirst = static_cast<std::size_t>(dst - runStart) * codeSize * 4 < (bitPos - bitsBefore) * 5;
            if (step == Step::Refill) {
                if (!Refill()) {
                    return {decoded(), LzwStop::DataRanOut};
                }
                continue;
            }
            if (step == Step::Full) {
                continue;
            }
            if (step == Step::Clear) {
                break;
            }
            const Outcome outcome = DecodeOne();
            if (outcome == Outcome::Clear) {
                break;
            }
            if (outcome == Outcome::Stop) {
                return {decoded(), stop};
            }
        }
    }
}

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
    return LzwDecoder(subBlocks, minCodeSize, paddedOut).Decode();
}

}  // namespace plat::codecs
