/*
 * Two auto-reset events pass control back and forth: an arrival wakes the reader, and a release
 * wakes the animation thread.
 */
#include "tests/compare/FrameGate.h"

namespace compare {

FrameGate::FrameGate()
    : arrived(::CreateEventA(nullptr, FALSE, FALSE, nullptr)), released(::CreateEventA(nullptr, FALSE, FALSE, nullptr))
{
}

FrameGate::~FrameGate()
{
    if (arrived) ::CloseHandle(arrived);
    if (released) ::CloseHandle(released);
}

void FrameGate::Arrive(int frame)
{
    if (open) return;
    // Stored before the event is set, so that the reader it wakes finds this frame's number.
    arrivedFrame = frame;
    ::SetEvent(arrived);
    ::WaitForSingleObject(released, kHoldLimitMs);
}

bool FrameGate::WaitForArrival(DWORD timeoutMs, int& frame)
{
    if (::WaitForSingleObject(arrived, timeoutMs) != WAIT_OBJECT_0) return false;
    frame = arrivedFrame;
    return true;
}

void FrameGate::Release() { ::SetEvent(released); }

void FrameGate::Open()
{
    open = true;
    ::SetEvent(released);
}

}  // namespace compare
