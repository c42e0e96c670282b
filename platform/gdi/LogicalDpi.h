// The logical dots per inch of the one display device: what GetDeviceCaps(LOGPIXELSX/Y)
// reports and what a font's point size, the default fonts and a picture's HIMETRIC size are
// measured by. USER sets it from the display when it opens the display; until then (and in
// programs that open none) it is the platform's 96.
#pragma once

namespace plat::gdi {

inline constexpr int kDefaultDpi = 96;

// Any thread.
int LogicalDpi();
void SetLogicalDpi(int dpi);

}  // namespace plat::gdi
