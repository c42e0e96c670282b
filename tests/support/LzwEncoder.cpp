#include "tests/support/LzwEncoder.h"

#include <stdexcept>
#include <unordered_map>

namespace fixture {

namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kTableLimit = 1 << kMaxCodeBits;

// GIF packs codes least significant bit first.
class BitPacker {
public:
    explicit BitPacker(std::vector<std::uint8_t>& out) : out(out) {}

    void Put(int code, int width)
    {
        pending |= static_cast<std::uint32_t>(code) << pendingBits;
        pendingBits += width;
        while (pendingBits >= 8) {
            out.push_back(static_cast<std::uint8_t>(pending & 0xFF));
            pending >>= 8;
            pendingBits -= 8;
        }
    }

    void Flush()
    {
        if (pendingBits > 0) out.push_back(static_cast<std::uint8_t>(pending & 0xFF));
        pending = 0;
        pendingBits = 0;
    }

private:
    std::vector<std::uint8_t>& out;
    std::uint32_t pending = 0;
    int pendingBits = 0;
};

}  // namespace

LzwEncoder::LzwEncoder(int minimumCodeSize, FullTable whenFull) : minimumCodeSize(minimumCodeSize), whenFull(whenFull)
{
    if (minimumCodeSize < 2 || minimumCodeSize > 8) throw std::invalid_argument("LZW minimum code size must be 2..8");
}

std::vector<std::uint8_t> LzwEncoder::Encode(std::span<const std::uint8_t> indices)
{
    clearCodes = 0;
    codesWithFullTable = 0;

    const int clearCode = 1 << minimumCodeSize;
    const int endCode = clearCode + 1;
    std::unordered_map<std::uint32_t, int> table;  // (prefix code << 8 | index) -> code
    int nextCode = 0;
    int width = minimumCodeSize + 1;

    std::vector<std::uint8_t> out;
    BitPacker packer(out);

    auto startTable = [&] {
        packer.Put(clearCode, width);
        ++clearCodes;
        table.clear();
        nextCode = endCode + 1;
        width = minimumCodeSize + 1;
    };
    // The decoder adds its entry for a code only when it reads the next one, so its table
    // trails ours by one; it widens when its table reaches 2^width, which is when ours held
    // that many entries before this code's entry was added.
    auto emit = [&](int code) {
        packer.Put(code, width);
        if (nextCode == kTableLimit) ++codesWithFullTable;
        if (nextCode >= (1 << width) && width < kMaxCodeBits) ++width;
    };

    startTable();
    if (!indices.empty()) {
        for (std::uint8_t index : indices) {
            if (index >= clearCode) throw std::invalid_argument("pixel index does not fit the minimum code size");
        }
        int prefix = indices[0];
        for (std::size_t i = 1; i < indices.size(); ++i) {
            const std::uint8_t index = indices[i];
            const std::uint32_t key = static_cast<std::uint32_t>(prefix) << 8 | index;
            if (auto found = table.find(key); found != table.end()) {
                prefix = found->second;
                continue;
            }
            emit(prefix);
            if (nextCode < kTableLimit) {
                table.emplace(key, nextCode++);
                // Clearing as soon as the table is full means its last entry is never used,
                // which every decoder accepts.
                if (nextCode == kTableLimit && whenFull == FullTable::Clear) startTable();
            }
            prefix = index;
        }
        emit(prefix);
    }
    packer.Put(endCode, width);
    packer.Flush();
    return out;
}

}  // namespace fixture
