// One frame of an animated GIF, in file order.
#pragma once

#include "platform/win32/win32.h"

struct FrameEntry {
    IPicture* picture = nullptr;  // one owned reference, released once by ReleaseImage
    LONG width = 0;               // image descriptor values (unsigned 16-bit, widened)
    LONG height = 0;
    LONG left = 0;
    LONG top = 0;
    DWORD delay = 0;     // hundredths of a second; 0xFFFFFFFF without a graphic control extension
    DWORD disposal = 0;  // disposal method, 0 to 7; 0 without a graphic control extension
};
