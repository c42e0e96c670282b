#include "platform/gdi/DcEntry.h"

#include "platform/core/Trace.h"

namespace plat::gdi {

void DcEntry::TraceRefused(const plat::CallSite& call)
{
    if (!trace::On(trace::Channel::Gdi)) return;
    const std::string_view name = trace::CallName(call.function_name());
    trace::Line(trace::Channel::Gdi, "%.*s refused: its DC is in use by another thread", static_cast<int>(name.size()),
                name.data());
}

}  // namespace plat::gdi
