// The LZW compression of GIF image data, for building fixtures with real pixel data.
//
// The output is the packed code stream (least significant bit first) without the sub-block
// framing: it begins with a clear code and ends with the end-of-information code.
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

    // minimumCodeSize is the GIF's LZW minimum code size, 2 to 8; every index must be below
    // 2^minimumCodeSize.
    explicit LzwEncoder(int minimumCodeSize, FullTable whenFull = FullTable::Clear);

    std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> indices);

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
