// Channels of trace lines, for watching the stand-in from outside.
//
// ANIMORA_TRACE=gdi,user names the channels to write (all: every one); each event worth
// seeing on a channel is one line on standard error: "animora:gdi: BitBlt refused: ...".
// Nothing is written by default. The variable is read once, at the first check; a check is
// one relaxed load and a test of a bit, so a call site costs nothing when its channel is off,
// and the text of a line is made only once it is to be written.
#pragma once

#include <atomic>
#include <string_view>

namespace plat::trace {

enum class Channel : unsigned {
    Gdi = 1u << 0,      // refused GDI calls: a DC in use by another thread, a stale or wrong handle
    User = 1u << 1,     // messages sent and posted, by window; refused window calls
    Dialog = 1u << 2,   // dialogs made and ended, dialog manager decisions
    Input = 1u << 3,    // input delivered to windows
    X11 = 1u << 4,      // X errors, trapped or not; what the window system did to a window
    Picture = 1u << 5,  // what a picture load decoded, and why a decode stopped
    Kernel = 1u << 6,   // refused kernel calls: stale or wrong handles
};

namespace detail {
inline constexpr unsigned kUnread = 1u << 31;
extern std::atomic<unsigned> channels;
unsigned ReadChannels();
}  // namespace detail

// True when lines of the channel are written.
inline bool On(Channel channel)
{
    unsigned on = detail::channels.load(std::memory_order_relaxed);
    if (on & detail::kUnread) [[unlikely]]
        on = detail::ReadChannels();
    return (on & static_cast<unsigned>(channel)) != 0;
}

// The channels a value of ANIMORA_TRACE names (unknown names are left out).
unsigned ParseChannels(std::string_view names);

// The channels written now, and setting them in place of what the environment said (tests).
unsigned Channels();
void SetChannels(unsigned channels);

// Writes one line on the channel when it is on, in printf's form; the channel's name and the
// newline are added.
[[gnu::format(printf, 2, 3)]] void Line(Channel channel, const char* format, ...);

// The bare name of the function a call site names ("BitBlt" of
// "BOOL BitBlt(HDC, int, ...)"), for lines that say which call was refused.
std::string_view CallName(const char* functionName);

}  // namespace plat::trace
