// The kind of GIF block at the scanner's read offset.
#pragma once

enum class GifBlockKind : int {
    Unrecognised = 0,           // any other introducer, or 0x21 with any other label
    ApplicationExtension = 1,   // 0x21 0xFF
    CommentExtension = 2,       // 0x21 0xFE
    GraphicControlExtension = 3,  // 0x21 0xF9
    PlainTextExtension = 4,     // 0x21 0x01
    ImageDescriptor = 5,        // 0x2C
    Trailer = 6,                // 0x3B
};
