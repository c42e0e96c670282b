#include "platform/entry/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
    std::vector<const char*> arguments;
    const char* line;
};

TEST(CommandLine, JoinsTheArgumentsAsThePlatformSplitsThem)
{
    const Case cases[] = {
        {{}, ""},
        {{"a.gif"}, "a.gif"},
        {{"--snapshot", "out.bmp", "a.gif"}, "--snapshot out.bmp a.gif"},
        {{"my file.gif", "b"}, "\"my file.gif\" b"},
        {{"tab\there"}, "\"tab\there\""},
        {{"", "x"}, "\"\" x"},
        {{"say \"hi\""}, "\"say \\\"hi\\\"\""},
        // Backslashes stand as they are unless a quote follows them.
        {{"C:\\dir\\file"}, "C:\\dir\\file"},
        {{"C:\\my dir\\"}, "\"C:\\my dir\\\\\""},
        {{"a\\\"b"}, "\"a\\\\\\\"b\""},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::entry::JoinCommandLine(c.arguments), c.line) << c.line;
}

}  // namespace
