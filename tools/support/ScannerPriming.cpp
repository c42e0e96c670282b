#include "tools/support/ScannerPriming.h"

namespace fixture {

DWORD ColorTableBytesOf(std::span<const std::uint8_t> source)
{
    if (source.size() < 13 || !(source[10] & 0x80)) return 0;
    return 3u << ((source[10] & 7) + 1);
}

void PrimeScanner(CAnimoraWnd& wnd, std::span<const std::uint8_t> source)
{
    wnd.sourceData = source.data();
    wnd.sourceSize = static_cast<DWORD>(source.size());
    wnd.colorTableBytes = ColorTableBytesOf(source);
    wnd.blockOffset = 0;
}

}  // namespace fixture
