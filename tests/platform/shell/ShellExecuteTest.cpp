// ShellExecuteA hands a document to xdg-open, with nothing in between that could read the
// address as a command, and leaves no child behind; it starts nothing on the headless
// display. A recording stand-in for xdg-open, first on PATH, shows what was started.
#include "platform/display/Display.h"
#include "platform/shell/LaunchLog.h"
#include "platform/testing/ShellLaunching.h"
#include "platform/win32/win32.h"
#include "tests/support/RecordingOpener.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace {

using fixture::RecordingOpener;

// ShellExecuteA returns a number dressed up as an HINSTANCE: above 32 means success, 32 or less is
// an error code.
INT_PTR Code(HINSTANCE result) { return reinterpret_cast<INT_PTR>(result); }

// The processes whose parent is this one, zombies included, from /proc.
int ChildCount()
{
    int children = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        // Entries of /proc that are not processes, and processes that ended since the listing,
        // give no line and are skipped.
        if (!std::getline(in, stat)) continue;
        // pid (comm) state ppid ...: the command may hold spaces and parentheses.
        const auto close = stat.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        long parent = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %ld", &state, &parent) == 2 && parent == ::getpid()) ++children;
    }
    return children;
}

bool WaitForNoChildren(std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (ChildCount() > 0) {
        // Checked after the count, so even a timeout of zero looks once. A child that has ended
        // but was not reaped still counts, so success means that it was reaped too.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class ShellExecuteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(opener.Folder().empty());
        if (const char* path = std::getenv("PATH")) savedPath = path;
        // Set for the whole process, so ShellExecuteA and the children it starts see the recording
        // opener before an installed one.
        UsePath(opener.PathWithOpenerFirst());
        // The launch log is shared by the process; cleared here so that the sizes checked in a
        // test count its own requests.
        plat::shell::ClearRecordedLaunches();
    }
    void TearDown() override
    {
        // Done first, while the opener member still exists, as it is destroyed only after
        // TearDown.
        EXPECT_TRUE(WaitForNoChildren()) << "every opener started was reaped";
        if (savedPath) UsePath(*savedPath);
        else ::unsetenv("PATH");
    }
    static void UsePath(const std::string& path) { ::setenv("PATH", path.c_str(), 1); }

    RecordingOpener opener;
    // Without a value when PATH was not set at all, which is not the same as an empty PATH;
    // TearDown then removes the variable.
    std::optional<std::string> savedPath;
};

TEST_F(ShellExecuteTest, TheOpenerGetsTheAddressAsItsOneArgumentUnread)
{
    plat::testing::ShellLaunching launching;
    // The shell syntax case tries to create this file through a semicolon, a command substitution,
    // backticks and a redirection. If a shell read the address, the file would appear.
    const std::string marker = opener.Scratch() + "/ran";
    struct Case {
        const char* name;
        const char* verb;
        std::string address;
    };
    const Case cases[] = {
        {"a web address", "open", "https://animora.example.org/"},
        {"a null verb means open", nullptr, "https://animora.example.org/?a=1&b=2#top"},
        {"the verb is case-blind", "Open", "https://animora.example.org/x"},
        {"shell syntax", "open",
         "https://x.example/a;touch " + marker + " $(touch " + marker + ") `touch " + marker + "` | & > " + marker +
             " 'q' \"d\" \\ *"},
        {"a new line and a leading dash", "open", "-x\nhttps://x.example/ two  spaces "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs add up over the cases, so each case waits for one more than there were before it.
        const std::size_t before = opener.Runs().size();
        EXPECT_GT(Code(ShellExecuteA(nullptr, c.verb, c.address.c_str(), "", nullptr, SW_HIDE)), 32);
        ASSERT_TRUE(opener.WaitForRuns(before + 1)) << "xdg-open ran";
        ASSERT_TRUE(WaitForNoChildren());
        bool found = false;
        // Compares the complete argument list, so an address split at its spaces or joined by an
        // extra argument does not match. The runs are all searched, so their order does not
        // matter.
        for (const auto& run : opener.Runs()) found |= run == std::vector<std::string>{c.address};
        EXPECT_TRUE(found) << "one run had exactly the address as its only argument";
    }
    EXPECT_EQ(opener.Runs().size(), std::size(cases)) << "one run per request";
    EXPECT_FALSE(std::filesystem::exists(marker)) << "nothing in an address was run";
    EXPECT_EQ(plat::shell::RecordedLaunches().size(), std::size(cases)) << "every request is still recorded";
}

TEST_F(ShellExecuteTest, OtherVerbsAndNoFileStartNothing)
{
    plat::testing::ShellLaunching launching;
    // The address is one that would open, so the verb alone is what makes these two calls fail.
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "print", "https://x.example/", nullptr, nullptr, SW_SHOW)), 31);
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "edit", "https://x.example/", nullptr, nullptr, SW_SHOW)), 31);
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", "", nullptr, nullptr, SW_SHOW)), 2);
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", nullptr, nullptr, nullptr, SW_SHOW)), 2);
    // One request that does start the opener, so that once every child has ended the runs
    // tell whether anything else was started.
    EXPECT_GT(Code(ShellExecuteA(nullptr, "open", "https://x.example/", nullptr, nullptr, SW_SHOW)), 32);
    ASSERT_TRUE(opener.WaitForRuns(1));
    ASSERT_TRUE(WaitForNoChildren());
    EXPECT_EQ(opener.Runs().size(), 1u);
}

TEST_F(ShellExecuteTest, WithoutAnOpenerTheCallFailsAndGoesOn)
{
    plat::testing::ShellLaunching launching;
    UsePath(opener.Scratch());  // a folder with no xdg-open in it
    // PATH now holds that one folder, so there is no installed xdg-open to fall back on. TearDown
    // restores the saved value.
    const INT_PTR code = Code(ShellExecuteA(nullptr, "open", "https://x.example/", "", nullptr, SW_HIDE));
    EXPECT_LE(code, 32);
    EXPECT_GT(code, 0);
    EXPECT_EQ(plat::shell::RecordedLaunches().size(), 1u) << "the request is recorded all the same";
}

TEST_F(ShellExecuteTest, TheHeadlessDisplayOpensNothing)
{
    // Default options are expected to give the headless backend; the name is asserted, as the rest
    // of the test depends on it.
    plat::display::Open({});
    ASSERT_STREQ(plat::display::OpenedBackendName(), "headless");
    // Above 32, so the caller is told of success although nothing is started.
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", "https://x.example/", "", nullptr, SW_HIDE)), 42);
    ASSERT_EQ(plat::shell::RecordedLaunches().size(), 1u);
    EXPECT_EQ(plat::shell::RecordedLaunches()[0].file, "https://x.example/");
    {
        // A run started anyway would show up once the forced one has been reaped.
        plat::testing::ShellLaunching launching;
        // A different address from the first request, so the single run checked at the end shows
        // which of the two started it.
        ASSERT_GT(Code(ShellExecuteA(nullptr, "open", "https://y.example/", "", nullptr, SW_HIDE)), 32);
    }
    ASSERT_TRUE(opener.WaitForRuns(1));
    ASSERT_TRUE(WaitForNoChildren());
    ASSERT_EQ(opener.Runs().size(), 1u);
    EXPECT_EQ(opener.Runs()[0], std::vector<std::string>{"https://y.example/"});
}

}  // namespace
