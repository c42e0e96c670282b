// An X error that no trap waits for is not dropped: it is counted, and written on the trace
// (ANIMORA_TRACE=x11).
#include "tests/platform/display/X11Fixture.h"

#include "platform/display/x11/X11Connection.h"
#include "tests/support/TraceCapture.h"

#include <string>

namespace {

using namespace displaytest;
using X11ErrorTraceTest = X11Fixture;

TEST_F(X11ErrorTraceTest, AnErrorOutsideATrapIsCountedAndTraced)
{
    Start();
    if (IsSkipped()) return;
    const std::uint64_t before = plat::display::X11UntrappedErrors();
    fixture::TraceCapture trace(plat::trace::Channel::X11);
    // A window that does not exist: the server answers BadWindow.
    XMapWindow(x, static_cast<::Window>(0x7ffffff0));
    XSync(x, False);
    const std::string lines = trace.Stop();
    EXPECT_EQ(plat::display::X11UntrappedErrors(), before + 1);
    EXPECT_NE(lines.find("animora:x11: X error outside a trap: BadWindow"), std::string::npos) << lines;
    EXPECT_NE(lines.find("resource 0x7ffffff0"), std::string::npos) << lines;

    // One the thread traps is the trap's, and not counted.
    {
        plat::display::X11ErrorTrap trap;
        XMapWindow(x, static_cast<::Window>(0x7ffffff0));
        XSync(x, False);
        EXPECT_TRUE(trap.Failed());
    }
    EXPECT_EQ(plat::display::X11UntrappedErrors(), before + 1);
}

}  // namespace
