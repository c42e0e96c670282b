#include "tools/support/LzwEncoder.h"

#include <stdexcept>
#include <unordered_map>

namespace fixture {

namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kTableLimit = 1 << kMaxCodeBits;

}  // namespace

LzwEncoder::LzwEncoder(int minimumCodeSize, FullTable whenFull) : minimumCodeSize(minimumCodeSize), whenFull(whenFull)
{
    if (minimumCodeSize < 1 || minimumCodeSize > 8) throw std::invalid_argument("LZW minimum code size must be 1..8");
}

std::vector<std::uint8_t> LzwEncoder::Encode(std::span<const std::uint8_t> indices)
{
    return PackCodes(minimumCodeSize, EncodeCodes(indices));
}

std::vector<int> LzwEncoder::EncodeCodes(std::span<const std::uint8_t> indices)
{
    clearCodes = 0;
    codesWithFullTable = 0;

    const int clearCode = 1 << minimumCodeSize;
    const int endCode = clearCode + 1;
    std::unordered_map<std::uint32_t, int> table;  // (prefix code << 8 | index) -> code
    int nextCode = 0;
    std::vector<int> codes;

    auto startTable = [&] {
        codes.push_back(clearCode);
        ++clearCodes;
        table.clear();
        nextCode = endCode + 1;
    };
    auto emit = [&](int code) {
        codes.push_back(code);
        if (nextCode == kTableLimit) ++codesWithFullTable;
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
    codes.push_back(endCode);
    return codes;
}

std::vector<std::uint8_t> LzwEncoder::PackCodes(int minimumCodeSize, std::span<const int> codes)
{
    const int clearCode = 1 << minimumCodeSize;
    std::vector<std::uint8_t> out;
    std::uint32_t pending = 0;
    int pendingBits = 0;
    int width = minimumCodeSize + 1;
    int next = clearCode + 2;
    bool first = true;
    for (const int code : codes) {
        pending |= static_cast<std::uint32_t>(code) << pendingBits;
        pendingBits += width;
        while (pendingBits >= 8) {
            out.push_back(static_cast<std::uint8_t>(pending & 0xFF));
            pending >>= 8;
            pendingBits -= 8;
        }
        if (code == clearCode) {
            width = minimumCodeSize + 1;
            next = clearCode + 2;
            first = true;
        } else if (code != clearCode + 1) {
            if (!first && next < kTableLimit) ++next;
            // Only a minimum code size of 1 reaches the limit of its width with the first code
            // after a clear, which adds no entry.
            if (next == (1 << width) && width < kMaxCodeBits) ++width;
            first = false;
        }
    }
    if (pendingBits > 0) out.push_back(static_cast<std::uint8_t>(pending & 0xFF));
    return out;
}

}  // namespace fixture
