#include "tools/support/BlockWith.h"

#include <cstring>

namespace fixture {

HGLOBAL BlockWith(std::span<const std::uint8_t> bytes, UINT flags)
{
    HGLOBAL block = GlobalAlloc(flags, bytes.size());
    if (block && !bytes.empty()) {
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    return block;
}

}  // namespace fixture
