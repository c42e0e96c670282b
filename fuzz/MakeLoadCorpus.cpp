// Writes the hostile seeds of fuzz_load: small files that describe far more
// than they hold. Run it with the corpus folder as its argument; the files it
// writes are kept in the repository beside the other seeds (the fixtures and
// the demo's GIFs).
#include "fuzz/SeedWriter.h"
#include "tests/support/HostileGifs.h"

#include <string>

int main(int argc, char **argv) {
  const auto argument = fuzzseed::FolderArgument(argc, argv);
  if (!argument)
    return 2;
  const std::string &folder = *argument;
  fuzzseed::Write(folder, "hostile-huge-screen.gif", fixture::HugeScreenGif());
  fuzzseed::Write(folder, "hostile-200-frames-8192.gif",
                  fixture::ManyLargeFramesGif(200, 8192));
  fuzzseed::Write(folder, "hostile-3000-frames-2048.gif",
                  fixture::ManyLargeFramesGif(3000, 2048));
  // Frames of one pixel: what they cost is their bookkeeping.
  fuzzseed::Write(folder, "hostile-200-frames-1.gif",
                  fixture::ManyLargeFramesGif(200, 1));
  fuzzseed::Write(folder, "hostile-2000-frames-1.gif",
                  fixture::ManyLargeFramesGif(2000, 1));
  fuzzseed::Write(folder, "hostile-size-bytes-0-3.gif",
                  fixture::WrongSizeBytesGif(0, 3));
  fuzzseed::Write(folder, "hostile-size-bytes-6-10.gif",
                  fixture::WrongSizeBytesGif(6, 10));
  fuzzseed::Write(folder, "hostile-long-strip.gif", fixture::LongStripGif());
  fuzzseed::Write(folder, "hostile-code-size-11.gif",
                  fixture::CodeSizeElevenGif());
  return 0;
}
