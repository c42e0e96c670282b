// Leak checks for the tests that run on both sides. The stand-in counts the objects it holds
// of each kind, so a test there can check that a scenario left nothing behind; Windows keeps no
// such count, so there the checks pass without looking and the test checks the calls alone.
#pragma once

#include "platform/win32/win32.h"

#ifndef _WIN32
#include "platform/core/Object.h"
#endif

#include <gtest/gtest.h>

namespace livetest {

enum class Kind { Window, GlobalBlock, Event, Thread, DeviceContext, Bitmap, Brush, Font, Picture, Stream };

// The live count of one kind, taken when made; Holds(n) checks that it is n more now.
class LiveObjects {
public:
    explicit LiveObjects(Kind kind) : kind(kind), baseline(Count()) {}

    ::testing::AssertionResult Holds(int more) const
    {
#ifdef _WIN32
        (void)more;
        return ::testing::AssertionSuccess();
#else
        const int now = Count();
        if (now == baseline + more) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << now - baseline << " more live, want " << more;
#endif
    }

    // Holds(more) within ten seconds, for a thread whose end nobody sees (its handle was
    // closed while it ran): the limit is a safety net, not a measurement.
    ::testing::AssertionResult ComesToHold(int more) const
    {
        const DWORD start = ::GetTickCount();
        while (!Holds(more) && ::GetTickCount() - start < 10000) {
            ::Sleep(1);
        }
        return Holds(more);
    }

private:
    int Count() const
    {
#ifdef _WIN32
        return 0;
#else
        switch (kind) {
        case Kind::Window: return plat::LiveObjectCount(plat::ObjectKind::Window);
        case Kind::GlobalBlock: return plat::LiveObjectCount(plat::ObjectKind::GlobalBlock);
        case Kind::Event: return plat::LiveObjectCount(plat::ObjectKind::Event);
        case Kind::Thread: return plat::LiveObjectCount(plat::ObjectKind::Thread);
        case Kind::DeviceContext: return plat::LiveObjectCount(plat::ObjectKind::DeviceContext);
        case Kind::Bitmap: return plat::LiveObjectCount(plat::ObjectKind::Bitmap);
        case Kind::Brush: return plat::LiveObjectCount(plat::ObjectKind::Brush);
        case Kind::Font: return plat::LiveObjectCount(plat::ObjectKind::Font);
        case Kind::Picture: return plat::LiveObjectCount(plat::ObjectKind::Picture);
        case Kind::Stream: return plat::LiveObjectCount(plat::ObjectKind::Stream);
        }
        return -1;
#endif
    }

    Kind kind;
    int baseline;
};

}  // namespace livetest
