// What the command line may change about a run.
#pragma once

namespace bench {

struct BenchOptions {
    double minTime = 0.1;     // seconds per repetition of each benchmark
    int repetitions = 3;      // the best one counts
    double playbackSeconds = 3;
    bool memory = true;       // run the memory probes
    bool playback = true;     // run the playback span
    double x11Seconds = 60;   // the real program under Xvfb, its About box open
    bool x11 = true;
};

}  // namespace bench
