// watch-folder DIR: prints one line for each file made in DIR ("created NAME") and each file
// renamed into it ("renamed NAME"), after a first line "watching", until it is ended by a
// signal. The player's tests read it to see how frames come to be there.
#include <sys/inotify.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: watch-folder DIR\n");
        return 2;
    }
    const int fd = inotify_init1(IN_CLOEXEC);
    if (fd < 0 || inotify_add_watch(fd, argv[1], IN_CREATE | IN_MOVED_TO) < 0) {
        std::perror("watch-folder");
        return 1;
    }
    std::printf("watching\n");
    std::fflush(stdout);
    alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) return got == 0 ? 0 : 1;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len) std::printf("%s %s\n", (event->mask & IN_CREATE) ? "created" : "renamed", event->name);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        std::fflush(stdout);
    }
}
