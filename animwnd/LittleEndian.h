// The one reader of GIF's little-endian numbers.
#pragma once

#include "platform/win32/win32.h"

inline WORD ReadLittleEndianWord(const BYTE* at) { return static_cast<WORD>(at[0] | (at[1] << 8)); }
