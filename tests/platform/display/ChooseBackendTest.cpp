// Which backend the process gets: the one ANIMORA_DISPLAY names, else the first that starts.
#include "platform/display/Display.h"
#include "platform/display/headless/HeadlessDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace plat::display;

bool Yes() { return true; }
bool No() { return false; }
// Says it can start, then cannot: a server that went away in between.
std::unique_ptr<DisplayBackend> Fails(const DisplaySettings&) { return nullptr; }

// Runs ChooseBackend on made-up entry lists and tells the outcome by screen width and by what was
// written to stderr.
class ChooseBackendTest : public ::testing::Test {
protected:
    // The variable belongs to the whole process, so a name left set would steer later tests.
    void TearDown() override { unsetenv("ANIMORA_DISPLAY"); }

    // The backend's screen width names it: 100 for "first", 200 for "second".
    static std::unique_ptr<DisplayBackend> First(const DisplaySettings&)
    {
        return std::make_unique<HeadlessDisplay>(100, 10, 0);
    }
    static std::unique_ptr<DisplayBackend> Second(const DisplaySettings&)
    {
        return std::make_unique<HeadlessDisplay>(200, 10, 0);
    }

    // The chosen backend's width (0 for none) and the note on stderr.
    std::pair<int, std::string> Choose(std::initializer_list<BackendEntry> list, const char* wanted)
    {
        // Null means the variable is not set at all, which also clears a name left by an earlier
        // call in the same test.
        if (wanted) {
            setenv("ANIMORA_DISPLAY", wanted, 1);
        } else {
            unsetenv("ANIMORA_DISPLAY");
        }
        const std::vector<BackendEntry> entries(list);
        ::testing::internal::CaptureStderr();
        // Capturing brackets just this call, so the note holds only what was printed while
        // choosing.
        auto backend = ChooseBackend(entries, DisplaySettings{});
        const std::string note = ::testing::internal::GetCapturedStderr();
        return {backend ? static_cast<int>(backend->ScreenSize().cx) : 0, note};
    }
};

TEST_F(ChooseBackendTest, TheNamedOneElseTheFirstThatStarts)
{
    const BackendEntry broken{"broken", Yes, Fails};
    // Its start function would work and give 100, so a width of 100 from a list without "first"
    // would show that its No was ignored.
    const BackendEntry absent{"absent", No, First};
    const BackendEntry first{"first", Yes, First};
    const BackendEntry second{"second", Yes, Second};

    EXPECT_EQ(Choose({first, second}, nullptr), (std::pair<int, std::string>{100, ""}));
    EXPECT_EQ(Choose({first, second}, "second"), (std::pair<int, std::string>{200, ""}));
    // An entry that says it cannot start is passed over without a note, since nobody asked for it
    // by name.
    EXPECT_EQ(Choose({absent, second}, nullptr), (std::pair<int, std::string>{200, ""}));

    // An entry that said yes and then returned null is reported, and the search goes on to the
    // next.
    auto [width, note] = Choose({broken, second}, nullptr);
    EXPECT_EQ(width, 200);
    EXPECT_NE(note.find("the broken display did not start"), std::string::npos) << note;

    // A name is a preference, not a demand: when it cannot be met, another backend is used and the
    // note names both.
    std::tie(width, note) = Choose({broken, second}, "broken");
    EXPECT_EQ(width, 200);
    EXPECT_NE(note.find("ANIMORA_DISPLAY=broken is not available here; using second"), std::string::npos) << note;

    std::tie(width, note) = Choose({absent, first}, "absent");
    EXPECT_EQ(width, 100);
    EXPECT_NE(note.find("ANIMORA_DISPLAY=absent is not available here; using first"), std::string::npos) << note;

    // With nothing able to start, the result is a null backend, which Choose reports as 0.
    EXPECT_EQ(Choose({broken, absent}, nullptr).first, 0);
}

}  // namespace
