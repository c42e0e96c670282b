// The trace's channels: which names ANIMORA_TRACE takes, and that a line is written only on a
// channel that is on, whole and once.
#include "platform/core/Trace.h"
#include "tests/support/TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using plat::trace::Channel;

unsigned Bits(std::initializer_list<Channel> channels)
{
    unsigned bits = 0;
    for (Channel c : channels) bits |= static_cast<unsigned>(c);
    return bits;
}

TEST(Trace, TheVariableNamesChannelsByCommas)
{
    const unsigned every = Bits({Channel::Gdi, Channel::User, Channel::Dialog, Channel::Input, Channel::X11,
                                 Channel::Picture, Channel::Kernel});
    struct Case {
        const char* names;
        unsigned bits;
    } cases[] = {
        {"", 0},
        {"gdi", Bits({Channel::Gdi})},
        {"gdi,x11", Bits({Channel::Gdi, Channel::X11})},
        {" user , picture ", Bits({Channel::User, Channel::Picture})},
        {"dialog,input,kernel", Bits({Channel::Dialog, Channel::Input, Channel::Kernel})},
        {"all", every},
        {"nonsense,gdi,", Bits({Channel::Gdi})},
        {"GDI", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::trace::ParseChannels(c.names) & every, c.bits) << '"' << c.names << '"';
}

TEST(Trace, ALineIsWrittenOnlyOnAChannelThatIsOn)
{
    const unsigned before = plat::trace::Channels();
    plat::trace::SetChannels(0);
    ::testing::internal::CaptureStderr();
    plat::trace::Line(Channel::User, "not %s", "written");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    plat::trace::SetChannels(before);

    fixture::TraceCapture trace(Channel::Picture);
    EXPECT_TRUE(plat::trace::On(Channel::Picture));
    plat::trace::Line(Channel::Picture, "frame %d: %s", 3, "decoded");
    plat::trace::Line(Channel::Picture, "%s", std::string(2000, 'x').c_str());
    const std::string lines = trace.Stop();
    ASSERT_EQ(lines.rfind("animora:picture: frame 3: decoded\nanimora:picture: xxx", 0), 0u) << lines;
    EXPECT_EQ(lines.back(), '\n') << "a line cut at its length still ends";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2);
}

TEST(Trace, TheCallNameIsTheBareFunctionName)
{
    EXPECT_EQ(plat::trace::CallName("BOOL BitBlt(HDC, int, int, int, int, HDC, int, int, DWORD)"), "BitBlt");
    EXPECT_EQ(plat::trace::CallName("COLORREF GetPixel(HDC, int, int)"), "GetPixel");
    EXPECT_EQ(plat::trace::CallName("main"), "main");
    EXPECT_EQ(plat::trace::CallName(nullptr), "");
}

}  // namespace
