#include "platform/core/Trace.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace plat::trace {

namespace detail {
std::atomic<unsigned> channels{kUnread};

unsigned ReadChannels()
{
    const char* names = std::getenv("ANIMORA_TRACE");
    unsigned read = names ? ParseChannels(names) : 0;
    unsigned expected = kUnread;
    // A test's SetChannels that came first wins.
    if (!channels.compare_exchange_strong(expected, read, std::memory_order_relaxed)) return expected;
    return read;
}
}  // namespace detail

namespace {

struct Named {
    std::string_view name;
    unsigned bits;
};

constexpr Named kChannels[] = {
    {"gdi", static_cast<unsigned>(Channel::Gdi)},         {"user", static_cast<unsigned>(Channel::User)},
    {"dialog", static_cast<unsigned>(Channel::Dialog)},   {"input", static_cast<unsigned>(Channel::Input)},
    {"x11", static_cast<unsigned>(Channel::X11)},         {"picture", static_cast<unsigned>(Channel::Picture)},
    {"kernel", static_cast<unsigned>(Channel::Kernel)},   {"all", ~detail::kUnread},
};

std::string_view NameOf(Channel channel)
{
    for (const Named& named : kChannels)
        if (named.bits == static_cast<unsigned>(channel)) return named.name;
    return "?";
}

}  // namespace

unsigned ParseChannels(std::string_view names)
{
    unsigned bits = 0;
    while (!names.empty()) {
        const auto comma = names.find(',');
        std::string_view name = names.substr(0, comma);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        for (const Named& named : kChannels)
            if (named.name == name) bits |= named.bits;
        if (comma == std::string_view::npos) break;
        names.remove_prefix(comma + 1);
    }
    return bits;
}

unsigned Channels()
{
    unsigned on = detail::channels.load(std::memory_order_relaxed);
    return on & detail::kUnread ? detail::ReadChannels() : on;
}

void SetChannels(unsigned on) { detail::channels.store(on & ~detail::kUnread, std::memory_order_relaxed); }

void Line(Channel channel, const char* format, ...)
{
    if (!On(channel)) return;
    char line[512];
    const std::string_view name = NameOf(channel);
    int used = std::snprintf(line, sizeof line, "animora:%.*s: ", static_cast<int>(name.size()), name.data());
    if (used < 0) return;
    std::va_list arguments;
    va_start(arguments, format);
    const int wrote = std::vsnprintf(line + used, sizeof line - static_cast<std::size_t>(used), format, arguments);
    va_end(arguments);
    if (wrote < 0) return;
    std::size_t length = std::min(sizeof line - 2, static_cast<std::size_t>(used) + static_cast<std::size_t>(wrote));
    line[length++] = '\n';
    // One write a line, so that lines of several threads do not mix.
    [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, line, length);
}

std::string_view CallName(const char* functionName)
{
    std::string_view name = functionName ? functionName : "";
    const auto open = name.find('(');
    if (open != std::string_view::npos) name = name.substr(0, open);
    const auto space = name.rfind(' ');
    if (space != std::string_view::npos) name.remove_prefix(space + 1);
    return name;
}

}  // namespace plat::trace
