#include "bench/ProgramUnderX.h"

#include "bench/ChangedArea.h"
#include "tools/support/ChildProcess.h"
#include "tools/support/FileBytes.h"
#include "tools/support/PollUntil.h"
#include "tools/support/RunCommand.h"
#include "tools/support/XvfbServer.h"

#include <signal.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace bench {
namespace {

using namespace std::chrono_literals;

constexpr const char* kMainCaption = "ATL AnimoraDemo";
constexpr const char* kAboutCaption = "About ATLAnimoraDemo";

// utime + stime of a process, from /proc/PID/stat.
std::optional<double> CpuSecondsOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return std::nullopt;
    // The fields after the command's closing parenthesis, from the state (field 3) on.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int n = 3; fields >> field; ++n) {
        if (n == 14) utime = std::stoull(field);
        if (n == 15) {
            stime = std::stoull(field);
            return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
        }
    }
    return std::nullopt;
}

struct SentFigures {
    double bytes = 0;
    double puts = 0;
    double shownChanges = 0;
};

// The backend's figures, written when the program ends and whenever one of its windows comes
// into or goes out of view: "bytes_sent N", "puts N", "shown_changes N".
std::optional<SentFigures> ReadStats(const std::string& path)
{
    std::ifstream in(path);
    SentFigures figures;
    bool bytes = false, puts = false;
    std::string name;
    double value = 0;
    while (in >> name >> value) {
        if (name == "bytes_sent") figures.bytes = value, bytes = true;
        if (name == "puts") figures.puts = value, puts = true;
        if (name == "shown_changes") figures.shownChanges = value;
    }
    if (!bytes || !puts) return std::nullopt;
    return figures;
}

// The program's process, killed if it still runs when the run is given up.
class ProgramProcess {
public:
    ProgramProcess(const std::vector<std::string>& environment)
    {
        fixture::ChildProcess::Options options;
        options.environment = environment;
        options.quiet = true;
        pid = fixture::ChildProcess::Spawn(ANIMORA_DEMO_PROGRAM, {}, options);
    }
    ~ProgramProcess()
    {
        if (pid <= 0 || exitCode) return;
        ::kill(pid, SIGKILL);
        fixture::ChildProcess::WaitForExit(pid, 5000);
    }
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    pid_t Pid() const { return pid; }
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout)
    {
        if (!exitCode && pid > 0) exitCode = fixture::ChildProcess::WaitForExit(pid, static_cast<int>(timeout.count()));
        return exitCode;
    }

private:
    pid_t pid = -1;
    std::optional<int> exitCode;
};

class Session {
public:
    explicit Session(const fixture::XvfbServer& server) : server(server) {}

    bool Xdotool(const std::vector<std::string>& args)
    {
        return fixture::RunCommand("xdotool", args, {"DISPLAY=" + server.Name()}) == 0;
    }

    bool Shown(const std::string& caption)
    {
        return fixture::PollUntil([&] { return Xdotool({"search", "--onlyvisible", "--name", "^" + caption + "$"}); }, 5s,
                                  50ms);
    }

    bool Gone(const std::string& caption)
    {
        return fixture::PollUntil([&] { return !Xdotool({"search", "--onlyvisible", "--name", "^" + caption + "$"}); },
                                  5s, 50ms);
    }

    // Starts the program, opens its About box, keeps it open for `span` (0 for a moment),
    // and ends the program with Esc twice, as a user would, so that it writes its figures.
    bool Run(std::chrono::duration<double> span, std::string& error, SentFigures& sent, double& cpu)
    {
        const std::string stats = scratch + "/x11-stats.txt";
        std::filesystem::remove(stats);
        // An empty ANIMORA_DISPLAY counts as none (the benchmark's own says headless).
        ProgramProcess program({"ANIMORA_DISPLAY=", "DISPLAY=" + server.Name(), "ANIMORA_X11_STATS=" + stats});
        if (program.Pid() <= 0) return error = "the program did not start", false;
        if (!Shown(kMainCaption)) return error = "the main dialog did not appear", false;
        // The dialog takes the keyboard once it is mapped and has started: give it a moment.
        std::this_thread::sleep_for(500ms);
        if (!Xdotool({"key", "Return"}) || !Shown(kAboutCaption))
            return error = "Enter did not open the About box", false;
        std::this_thread::sleep_for(300ms);  // its first frames painted

        const auto before = CpuSecondsOf(program.Pid());
        std::this_thread::sleep_for(span);
        const auto after = CpuSecondsOf(program.Pid());
        if (!before || !after) return error = "cannot read the program's CPU time", false;
        cpu = *after - *before;

        if (!Xdotool({"key", "Escape"}) || !Gone(kAboutCaption) || !Xdotool({"key", "Escape"}))
            return error = "Esc did not close the About box", false;
        const auto status = program.WaitForExit(5s);
        if (!status || *status != 0) return error = "the program did not end on Esc with exit code 0", false;
        const auto figures = ReadStats(stats);
        if (!figures) return error = "the program wrote no bytes_sent and puts lines to ANIMORA_X11_STATS", false;
        sent = *figures;
        return true;
    }

    // Starts the program, unmaps its main dialog for `span` from outside (what a window
    // manager's minimise does to it) and maps it again: the bytes sent between the two, as the
    // program counted them when it saw each change.
    bool RunHidden(std::chrono::duration<double> span, std::string& error, double& sent)
    {
        const std::string stats = scratch + "/x11-hidden-stats.txt";
        std::filesystem::remove(stats);
        ProgramProcess program({"ANIMORA_DISPLAY=", "DISPLAY=" + server.Name(), "ANIMORA_X11_STATS=" + stats});
        if (program.Pid() <= 0) return error = "the program did not start", false;
        if (!Shown(kMainCaption)) return error = "the main dialog did not appear", false;
        std::this_thread::sleep_for(500ms);  // painted and playing
        const std::string window = "%1";     // xdotool's first window of the search
        const auto changesReach = [&](double count, std::optional<SentFigures>& figures) {
            return fixture::PollUntil(
                [&] { return (figures = ReadStats(stats)) && figures->shownChanges >= count; }, 5s, 20ms);
        };
        std::optional<SentFigures> before, after;
        if (!changesReach(1, before)) return error = "the program wrote no shown_changes to ANIMORA_X11_STATS", false;
        const double shown = before->shownChanges;
        if (!Xdotool({"search", "--onlyvisible", "--name", "^" + std::string(kMainCaption) + "$", "windowunmap", window}) ||
            !changesReach(shown + 1, before))
            return error = "the main dialog could not be unmapped", false;
        std::this_thread::sleep_for(span);
        if (!Xdotool({"search", "--name", "^" + std::string(kMainCaption) + "$", "windowmap", window}) ||
            !changesReach(shown + 2, after))
            return error = "the main dialog could not be mapped again", false;
        sent = after->bytes - before->bytes;
        return true;
    }

    std::string scratch = (std::filesystem::temp_directory_path() / ("animora-bench-x11-" + std::to_string(::getpid()))).string();

private:
    const fixture::XvfbServer& server;
};

}  // namespace

ProgramUnderXResult RunProgramUnderX(double seconds)
{
    ProgramUnderXResult result;
    if (std::string(ANIMORA_DEMO_PROGRAM).empty()) return result.why = "this tree builds no ATLAnimoraDemo", result;
    if (!fixture::XvfbServer::Installed()) return result.why = "Xvfb is not installed (scripts/setup)", result;
    if (fixture::ChildProcess::FindOnPath("xdotool").empty())
        return result.why = "xdotool is not installed (scripts/setup)", result;
    result.measured = true;

    for (const char* name : {"banner.gif", "title.gif", "credit.gif"})
        result.changedPixelsPerSecond +=
            ChangedPixelsPerSecond(fixture::ReadFileBytes(std::string(ANIMORA_SOURCE_DIR) + "/res/" + name));

    fixture::XvfbServer server;
    if (!server.Running()) return result.error = server.Why(), result;
    Session session(server);
    std::filesystem::create_directories(session.scratch);
    // The bytes of starting, opening the About box and closing everything again are the same
    // in a run with no span: what the long run sends beyond them is the span's.
    SentFigures baseline, whole;
    double ignored = 0;
    if (session.Run(std::chrono::duration<double>(0), result.error, baseline, ignored) &&
        session.Run(std::chrono::duration<double>(seconds), result.error, whole, result.cpuSeconds)) {
        result.ok = true;
        result.seconds = seconds;
        result.bytesSent = whole.bytes - baseline.bytes;
        result.puts = whole.puts - baseline.puts;
        const double hidden = std::min(seconds, 5.0);
        double sent = 0;
        if (session.RunHidden(std::chrono::duration<double>(hidden), result.hiddenError, sent)) {
            result.hiddenSeconds = hidden;
            result.bytesSentHidden = sent;
        }
    }
    std::error_code ignoredError;
    std::filesystem::remove_all(session.scratch, ignoredError);
    return result;
}

}  // namespace bench
