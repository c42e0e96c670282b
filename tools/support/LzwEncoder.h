// The LZW compression of GIF image data, for building fixtures with real pixel data.
//
// The output is the packed code stream (least significant bit first) without the sub-block
// framing: it begins with a clear code and ends with the end-of-information code. Streams no
// encoder would write (codes past the table, no clear or end code) are packed from a list of
// codes with PackCodes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace fixture {

class LzwEncoder {
public:
    // What happens when the code table holds all 4096 codes.
    enum class FullTable {
        Clear,  // emit a clear code and start a new table, as most encoders do
        Defer,  // keep the full table and go on emitting 12-bit codes (a "deferred clear")
    };

    // minimumCodeSize is the GIF's LZW minimum code size, 1 to 8; every index must be below
    // 2^minimumCodeSize.
    explicit LzwEncoder(int minimumCodeSize, FullTable whenFull = FullTable::Clear);

    std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> indices);
    // The codes Encode packs, clear and end codes included.
    std::vector<int> EncodeCodes(std::span<const std::uint8_t> indices);

    // Any codes, valid or not, packed at the widths a decoder reads them: minimumCodeSize + 1
    // after a clear code, one bit wider each time the decoder's table reaches a power of two,
    // never more than 12. The decoder adds no entry for the first code after a clear, nor for
    // clear and end codes.
    static std::vector<std::uint8_t> PackCodes(int minimumCodeSize, std::span<const int> codes);

    // What the last Encode did, so a test can make sure its fixture really filled the table
    // (and, for Defer, went on past it) instead of trusting the pixel count.
    int ClearCodesWritten() const { return clearCodes; }
    int CodesWrittenWithFullTable() const { return codesWithFullTable; }

private:
    int minimumCodeSize;
    FullTable whenFull;
    int clearCodes = 0;
    int codesWithFullTable = 0;
};

}  // namespace fixture
