// What the command line may change about a run.
#pragma once

#include <string>

namespace bench {

struct BenchOptions {
    int rounds = 7;            // every contender once per round; the median over them counts
    double runTime = 0.01;     // seconds of one contender's run within a round
    std::string only;          // only the inputs whose name holds this text ("" for all)
    double playbackSeconds = 3;
    bool memory = true;        // run the memory probes
    bool render = true;        // run the render comparison
    bool tools = true;         // make inputs with ImageMagick and gifsicle
    bool playback = true;      // run the playback span
    double x11Seconds = 60;    // the real program under Xvfb, its About box open
    bool x11 = true;
};

}  // namespace bench
