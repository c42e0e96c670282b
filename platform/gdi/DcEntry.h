// One GDI call inside a device context.
//
// The platform does not serialise a DC between threads: a program that uses one DC on two
// threads must synchronise that use itself, and where it does not, a call that comes while
// another thread is inside the same DC fails. So it does here: a call that cannot enter its
// DC returns its own failure value and draws nothing, which shows the program's fault in the
// tests instead of letting the two calls draw at once, and says so on the trace's gdi channel
// (ANIMORA_TRACE=gdi), naming the call.
#pragma once

#include "platform/gdi/DeviceContext.h"

#include <memory>
#include "platform/core/CallSite.h"

namespace plat::gdi {

class DcEntry {
public:
    // Null, or a DC that another thread is inside, gives an entry that is not entered.
    // Inline, as every GDI call on a DC makes one.
    explicit DcEntry(std::shared_ptr<DeviceContext> found, plat::CallSite call = plat::CallSite::Current())
        : dc(std::move(found)), entered(dc && dc->Enter())
    {
        if (dc && !entered) [[unlikely]]
            TraceRefused(call);
    }
    ~DcEntry()
    {
        if (entered) dc->Leave();
    }
    DcEntry(const DcEntry&) = delete;
    DcEntry& operator=(const DcEntry&) = delete;

    explicit operator bool() const { return entered; }
    // The DC exists, but another thread is inside it.
    bool Busy() const { return dc && !entered; }
    DeviceContext* operator->() const { return dc.get(); }

private:
    // Says on the gdi channel that the call was refused its DC.
    static void TraceRefused(const plat::CallSite& call);

    std::shared_ptr<DeviceContext> dc;
    bool entered = false;
};

}  // namespace plat::gdi
