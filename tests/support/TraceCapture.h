// What a test's calls write on the trace: the channels are turned on for the capture and
// standard error caught. When the environment had them on already (ANIMORA_TRACE), the lines
// are written out again at the end, so that a run with the variable shows them.
#pragma once

#include "platform/core/Trace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace fixture {

class TraceCapture {
public:
    explicit TraceCapture(plat::trace::Channel channel) : wanted(static_cast<unsigned>(channel))
    {
        plat::trace::SetChannels(before | wanted);
        ::testing::internal::CaptureStderr();
    }
    ~TraceCapture()
    {
        if (!stopped) Stop();
    }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // The lines written since the capture began; the channels as they were.
    std::string Stop()
    {
        stopped = true;
        std::string text = ::testing::internal::GetCapturedStderr();
        plat::trace::SetChannels(before);
        if (before & wanted) std::fputs(text.c_str(), stderr);
        return text;
    }

private:
    unsigned before = plat::trace::Channels();
    unsigned wanted;
    bool stopped = false;
};

}  // namespace fixture
