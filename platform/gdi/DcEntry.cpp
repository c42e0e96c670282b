/*
 * Enters a DC on construction and leaves it on destruction, if entered.
 */
#include "platform/gdi/DcEntry.h"

namespace plat::gdi {

DcEntry::DcEntry(std::shared_ptr<DeviceContext> found) : dc(std::move(found)), entered(dc && dc->Enter()) {}

DcEntry::~DcEntry()
{
    if (entered) dc->Leave();
}

}  // namespace plat::gdi
