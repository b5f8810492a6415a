// The PNG writer, read back with libpng's own palette expansion.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/png_writer.h"
#include "platform/raster.h"
#include "platform/vga_palette.h"
#include "tests/platform/graphics_test_support.h"
#include "tests/support/temp_folder.h"

namespace talpore {
namespace {

namespace fs = std::filesystem;

// Every one of the 16 colours, in stripes and odd columns, so both nibbles of a byte count.
Framebuffer AllColours() {
  Framebuffer frame;
  for (int c = 0; c < 16; ++c) RasterBar(frame, c * 40, 0, c * 40 + 39, 479, std::uint8_t(c));
  for (int y = 0; y < 480; y += 3) RasterLine(frame, 0, y, 639, y, 1, std::uint8_t(y % 16));
  frame.set(639, 479, 9);
  frame.set(0, 0, 14);
  return frame;
}

// Compares a decoded image with a framebuffer through the palette; the count of differences.
int Differences(const testing::PngImage& image, const Framebuffer& frame) {
  int differences = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const Rgb expected = kVgaPalette[frame.get(x, y)];
      const std::uint8_t* p = &image.rgb[(std::size_t(y) * 640 + x) * 3];
      differences += p[0] != expected.r || p[1] != expected.g || p[2] != expected.b;
    }
  return differences;
}

TEST(GraphicsPng, IndexedSixteenColoursRoundTrip) {
  const testing::TempFolder folder("png");
  const fs::path path = folder / "colours.png";
  const Framebuffer frame = AllColours();
  ASSERT_TRUE(WritePng(path.string(), frame));
  const auto image = testing::ReadPng(path.string());
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 640);
  EXPECT_EQ(image->height, 480);
  EXPECT_EQ(image->colourType, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(image->bitDepth, 4);
  EXPECT_EQ(image->paletteSize, 16);
  EXPECT_EQ(Differences(*image, frame), 0);
}

TEST(GraphicsPng, PaletteIsTheStandardVgaOne) {
  EXPECT_EQ(kVgaPalette[3], (Rgb{0, 170, 170}));    // cyan fill
  EXPECT_EQ(kVgaPalette[6], (Rgb{170, 85, 0}));     // brown, not dark yellow
  EXPECT_EQ(kVgaPalette[9], (Rgb{85, 85, 255}));    // light blue
  EXPECT_EQ(kVgaPalette[12], (Rgb{255, 85, 85}));   // light red
  EXPECT_EQ(kVgaPalette[13], (Rgb{255, 85, 255}));  // light magenta
  EXPECT_EQ(kVgaPalette[14], (Rgb{255, 255, 85}));  // yellow
}

TEST(GraphicsPng, UnwritablePathFailsCleanly) {
  const Framebuffer frame;
  EXPECT_FALSE(WritePng("/nonexistent-talpore-dir/chart.png", frame));
  EXPECT_FALSE(WritePng(static_cast<std::FILE*>(nullptr), frame));
  // A device that refuses every byte: the error is reported and the device stays.
  if (std::FILE* full = std::fopen("/dev/full", "wb")) {
    EXPECT_FALSE(WritePng(full, AllColours()));
    std::fclose(full);
    EXPECT_FALSE(WritePng("/dev/full", AllColours()));
    EXPECT_TRUE(fs::exists("/dev/full"));
  }
}

}  // namespace
}  // namespace talpore
