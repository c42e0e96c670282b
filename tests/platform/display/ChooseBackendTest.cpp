// Which backend the process gets: the one ANIMORA_DISPLAY names, else the first that starts of
// those a person may be given; and, when there is none, the reason to tell.
#include "platform/display/Display.h"
#include "platform/display/headless/HeadlessDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace plat::display;

bool Yes(std::string&) { return true; }
bool No(std::string& why)
{
    why = "cannot open display \":29\": nobody there";
    return false;
}
// Says it can start, then cannot: a server that went away in between.
std::unique_ptr<DisplayBackend> Fails(const DisplaySettings&) { return nullptr; }

// The backend's screen width names it: 100 for "first", 200 for "second".
std::unique_ptr<DisplayBackend> First(const DisplaySettings&) { return std::make_unique<HeadlessDisplay>(100, 10, 0); }
std::unique_ptr<DisplayBackend> Second(const DisplaySettings&) { return std::make_unique<HeadlessDisplay>(200, 10, 0); }

class ChooseBackendTest : public ::testing::Test {
protected:
    // The variable belongs to the whole process, so a name left set would steer later tests.
    void TearDown() override { unsetenv("ANIMORA_DISPLAY"); }
};

TEST_F(ChooseBackendTest, TheNamedOneElseTheFirstThatStartsNeverAFallbackThatWasNotAskedFor)
{
    const BackendEntry broken{"broken", Yes, Fails};
    const BackendEntry absent{"absent", No, First};
    const BackendEntry first{"first", Yes, First};
    const BackendEntry second{"second", Yes, Second};
    const BackendEntry onRequest{"spare", Yes, Second, true};

    struct Case {
        std::vector<BackendEntry> list;
        const char* wanted;
        int width;  // 0: none
        const char* why;
    } const cases[] = {
        {{first, second}, nullptr, 100, ""},
        {{first, second}, "", 100, ""},
        {{first, second}, "second", 200, ""},
        {{absent, second}, nullptr, 200, ""},
        {{broken, second}, nullptr, 200, ""},
        {{onRequest, first}, nullptr, 100, ""},
        {{absent, onRequest}, "spare", 200, ""},
        // What a person without a usable display is told, and what asks for the spare.
        {{absent, onRequest}, nullptr, 0,
         "cannot open display \":29\": nobody there; ANIMORA_DISPLAY=spare runs it on the spare display"},
        {{broken, onRequest}, nullptr, 0, "the broken display did not start; ANIMORA_DISPLAY=spare runs it on the spare display"},
        // A named display that cannot be had is not replaced by another.
        {{absent, first}, "absent", 0, "cannot open display \":29\": nobody there"},
        {{broken, first}, "broken", 0, "the broken display did not start"},
        {{first, second}, "third", 0, "ANIMORA_DISPLAY=third names no display; there are first second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("ANIMORA_DISPLAY=") + (c.wanted ? c.wanted : "(unset)") + ", list starts " +
                     c.list.front().name);
        if (c.wanted) {
            setenv("ANIMORA_DISPLAY", c.wanted, 1);
        } else {
            unsetenv("ANIMORA_DISPLAY");
        }
        std::string why;
        auto backend = ChooseBackend(c.list, DisplaySettings{}, why);
        EXPECT_EQ(backend ? static_cast<int>(backend->ScreenSize().cx) : 0, c.width);
        EXPECT_EQ(why, c.why);
    }
}

}  // namespace
