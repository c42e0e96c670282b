// Why the last load of a picture window failed.
#pragma once

enum class AnimoraLoadError : int {
    None = 0,         // the last load succeeded, or none was made
    NotAPicture = 1,  // data the picture service does not read, or a GIF with no frame it decodes
    Truncated = 2,    // a GIF that ends, or is cut off, before its first whole frame
    OverBudget = 3,   // no frame, or not the picture, fits the decoded-bytes budget
    TooLarge = 4,     // larger than the window can hold: its surface, or data past 2 GiB
    OutOfMemory = 5,  // an allocation failed
    NoWindow = 6,     // no window is attached to show it in
    Unreadable = 7,   // the file or resource named cannot be found or read
};

// The reason in a few words ("not a picture"), for messages; never null.
const char* AnimoraLoadErrorText(AnimoraLoadError error);
