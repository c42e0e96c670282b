// Writes the seed corpus of fuzz_scanner: small GIFs with every kind of block,
// in every place a frame allows it, and the usual kinds of damage. Run it with
// the corpus folder as its argument; the files it writes are kept in the
// repository.
#include "fuzz/SeedWriter.h"
#include "tools/support/GifBuilder.h"

#include <string>

using fixture::GifBuilder;

// Builds each seed in memory with a fresh GifBuilder chain and hands the bytes to Write under a
// fixed name, so running it again replaces the files of the last run. The order of calls in a
// chain is the order of blocks in the file. The folder has to exist already, since opening a file
// for writing does not create it.
int main(int argc, char **argv) {
  const auto argument = fuzzseed::FolderArgument(argc, argv);
  // FolderArgument has printed the usage line by now, so only the exit code is left to give.
  if (!argument)
    return 2;
  const std::string &folder = *argument;

  // The second image has two graphic controls ahead of it, with a comment between them and an
  // application block after them, so a frame's span has to cover more than one control and its
  // image.
  fuzzseed::Write(
      folder, "seed-mixed.gif",
      GifBuilder()
          .Screen(8, 4)
          .GlobalTable(4)
          .Loop(0)
          .Comment("c")
          .Frame({.disposal = 1, .delay = 5},
                 {.width = 8, .height = 4, .localTable = 2})
          .GraphicControl({.disposal = 2, .delay = 6})
          .Comment("in")
          .GraphicControl({.disposal = 3, .delay = 7})
          .Application({.identifier = "SOMEAPP_", .subBlocks = {{1, 2}}})
          .Image({.left = 1,
                  .width = 3,
                  .height = 4,
                  .interlaced = true,
                  .subBlockSize = 3})
          .PlainText({.text = "t"})
          .Frame({.width = 2, .height = 2})
          .Comment("end")
          .Build());
  // The fuzz target accepts both signatures; this seed gets in through the 87a one.
  fuzzseed::Write(folder, "seed-animation-87a.gif",
                  GifBuilder()
                      .Version("87a")
                      .Screen(6, 6)
                      .GlobalTable(16)
                      .Frame({.width = 6, .height = 6})
                      .Frame({.width = 6, .height = 6})
                      .Build());
  fuzzseed::Write(
      folder, "seed-no-global-table.gif",
      GifBuilder()
          .Screen(4, 4)
          .Frame({.delay = 1}, {.width = 4, .height = 4, .localTable = 4})
          .Frame({.delay = 2}, {.width = 4, .height = 4, .localTable = 4})
          .Build());
  // Each extracted stream must still end in 0x3B, though this source has no trailer at its end to
  // copy.
  fuzzseed::Write(folder, "seed-no-trailer.gif",
                  GifBuilder()
                      .GlobalTable(2)
                      .Frame({}, {.width = 3, .height = 3})
                      .Frame({}, {.width = 3, .height = 3})
                      .NoTrailer()
                      .Build());
  // 0x00 starts no GIF block, yet a whole frame follows it. Counting and extraction must stop at
  // the same offset here.
  fuzzseed::Write(folder, "seed-bad-byte.gif",
                  GifBuilder()
                      .GlobalTable(2)
                      .Frame({}, {.width = 3, .height = 3})
                      .Raw({0x00})
                      .Frame({.width = 3, .height = 3})
                      .Build());
  // The last control has no image to apply to, so both passes must agree on whether it makes a
  // frame.
  fuzzseed::Write(folder, "seed-control-before-trailer.gif",
                  GifBuilder()
                      .GlobalTable(2)
                      .Frame({.width = 2, .height = 2})
                      .GraphicControl({.delay = 9})
                      .Build());
  // The format fixes these size bytes at 11 for an application block and 4 for a graphic control;
  // here they say 10 and 5.
  fuzzseed::Write(folder, "seed-wrong-size-bytes.gif",
                  GifBuilder()
                      .GlobalTable(2)
                      .Application({.subBlocks = {{1, 0, 0}}, .blockSize = 10})
                      .Frame({.blockSize = 5}, {.width = 2, .height = 2})
                      .Frame({.width = 2, .height = 2})
                      .Build());
  // The cut is a fixed offset: header and table take 13 + 2 * 3 = 19 bytes, and a change to
  // anything before 60 moves the place where the data ends.
  fuzzseed::Write(folder, "seed-cut-in-image.gif",
                  GifBuilder()
                      .GlobalTable(2)
                      .Frame({}, {.width = 4, .height = 4})
                      .Frame({}, {.width = 4, .height = 4})
                      .TruncateAt(60)
                      .Build());
  fuzzseed::Write(folder, "seed-header-only.gif",
                  GifBuilder().GlobalTable(256).Build());
  // Blocks that end exactly where the data ends.
  fuzzseed::Write(folder, "edge-introducer-last.gif",
                  GifBuilder()
                      .Frame({.width = 1, .height = 1})
                      .Raw({0x21})
                      .NoTrailer()
                      .Build());
  const fixture::GifFile cut = GifBuilder()
                                   .Frame({.width = 1, .height = 1})
                                   .GraphicControl({})
                                   .NoTrailer()
                                   .BuildFile();
  // A graphic control takes 8 bytes, from introducer to terminator; keeping 7 drops just the
  // terminating zero.
  fuzzseed::Write(
      folder, "edge-control-seven-bytes.gif",
      std::vector<std::uint8_t>(
          cut.bytes.begin(),
          cut.bytes.begin() +
              static_cast<std::ptrdiff_t>(
                  cut.Nth(fixture::BlockType::GraphicControl).offset + 7)));
  // 0x87 sets the local table flag (0x80) and size field 7, which claims 2^(7+1) = 256 colours, or
  // 768 bytes, more than the file has left.
  fuzzseed::Write(folder, "edge-local-table-overrun.gif",
                  GifBuilder()
                      .Frame({.width = 1, .height = 1})
                      .Image({.packedOverride = 0x87})
                      .Build());
  return 0;
}
