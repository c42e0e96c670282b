// The real program on an X server: ATLAnimoraDemo under an Xvfb of the benchmark's own, its
// About box open so that all three animations play, watched from outside as a user's machine
// would see it: the process's CPU time and the pixel bytes it sends to the server.
#pragma once

#include <optional>
#include <string>

namespace bench {

struct ProgramUnderXResult {
    bool measured = false;
    std::string why;  // why not, when not measured (nothing to run it on)
    bool ok = false;  // measured, and the run went as planned
    std::string error;
    double seconds = 0;          // the span with the About box open
    double cpuSeconds = 0;       // the program's user + system time over the span
    double bytesSent = 0;        // pixel bytes sent to the server over the span
    double puts = 0;             // image requests over the span
    double changedPixelsPerSecond = 0;  // of the three pictures, from their files
    // A run of its own: the main dialog unmapped (as a window manager's minimise leaves it)
    // for `hiddenSeconds` while its banner plays on; the pixel bytes sent meanwhile. Absent
    // when that run failed (`hiddenError` says why).
    double hiddenSeconds = 0;
    std::optional<double> bytesSentHidden;
    std::string hiddenError;
};

ProgramUnderXResult RunProgramUnderX(double seconds);

}  // namespace bench
