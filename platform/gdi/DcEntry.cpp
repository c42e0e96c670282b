#include "platform/gdi/DcEntry.h"

#include "platform/core/Trace.h"

namespace plat::gdi {

DcEntry::DcEntry(std::shared_ptr<DeviceContext> found, plat::CallSite call)
    : dc(std::move(found)), entered(dc && dc->Enter())
{
    if (dc && !entered && trace::On(trace::Channel::Gdi)) {
        const std::string_view name = trace::CallName(call.function_name());
        trace::Line(trace::Channel::Gdi, "%.*s refused: its DC is in use by another thread", static_cast<int>(name.size()),
                    name.data());
    }
}

DcEntry::~DcEntry()
{
    if (entered) dc->Leave();
}

}  // namespace plat::gdi
