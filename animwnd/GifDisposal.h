// What a GIF frame asks to be done with its rectangle once its delay is over (the disposal
// method of its graphic control extension). The animation acts on two of the values; every
// other leaves the frame on the picture.
#pragma once

#include "platform/win32/win32.h"

enum GifDisposal : DWORD {
    GifDisposalUnspecified = 0,
    GifDisposalKeep = 1,
    GifDisposalBackground = 2,  // fill the frame's rectangle with the background colour
    GifDisposalPrevious = 3,    // put back what the rectangle held before the frame
};
