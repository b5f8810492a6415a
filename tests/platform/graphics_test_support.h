#pragma once
// Helpers of the graphics tests: pixel sets, a framebuffer fenced by guard words, and
// independent readers of the PNG and console-font files.
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/framebuffer.h"

namespace talpore::testing {

using Pixel = std::pair<int, int>;  // (x, y)
using PixelSet = std::set<Pixel>;

inline PixelSet LitPixels(const Framebuffer& frame, std::uint8_t background = 0) {
  PixelSet lit;
  for (int y = 0; y < Framebuffer::kHeight; ++y)
    for (int x = 0; x < Framebuffer::kWidth; ++x)
      if (frame.get(x, y) != background) lit.insert({x, y});
  return lit;
}

struct Extent {
  int left = 1 << 30, right = -(1 << 30), top = 1 << 30, bottom = -(1 << 30);
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

inline Extent ExtentOf(const PixelSet& pixels) {
  Extent e;
  for (auto [x, y] : pixels) {
    e.left = std::min(e.left, x);
    e.right = std::max(e.right, x);
    e.top = std::min(e.top, y);
    e.bottom = std::max(e.bottom, y);
  }
  return e;
}

// A framebuffer with guard words on both sides, to show that nothing is written past it.
struct FencedFramebuffer {
  static constexpr std::uint64_t kGuard = 0x5A5A5A5A5A5A5A5Aull;
  std::uint64_t before[64];
  Framebuffer frame;
  std::uint64_t after[64];
  FencedFramebuffer() {
    for (auto& w : before) w = kGuard;
    for (auto& w : after) w = kGuard;
  }
  bool GuardsIntact() const {
    for (auto w : before)
      if (w != kGuard) return false;
    for (auto w : after)
      if (w != kGuard) return false;
    return true;
  }
};

struct PngImage {
  int width = 0, height = 0;
  int bitDepth = 0, colourType = 0, paletteSize = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel
};

// Reads with libpng's own expansion to RGB, independently of the writer's packing.
inline std::optional<PngImage> ReadPng(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  PngImage image;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return std::nullopt;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  image.width = int(png_get_image_width(png, info));
  image.height = int(png_get_image_height(png, info));
  image.bitDepth = png_get_bit_depth(png, info);
  image.colourType = png_get_color_type(png, info);
  png_colorp palette = nullptr;
  if (png_get_PLTE(png, info, &palette, &image.paletteSize) == 0) image.paletteSize = 0;
  png_set_expand(png);
  png_set_strip_alpha(png);
  png_read_update_info(png, info);
  image.rgb.resize(std::size_t(image.width) * image.height * 3);
  std::vector<png_bytep> rows(image.height);
  for (int y = 0; y < image.height; ++y)
    rows[y] = image.rgb.data() + std::size_t(y) * image.width * 3;
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return image;
}

// A PSF1 console font read straight from its gzipped file: the glyph rows and, from the
// Unicode table, which glyph each code point has.
struct ConsoleFont {
  std::vector<std::vector<std::uint8_t>> glyphs;
  std::map<char32_t, int> glyphOf;
};

inline std::optional<ConsoleFont> ReadConsoleFont(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[4096];
  int n;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0)
    bytes.insert(bytes.end(), buffer, buffer + n);
  gzclose(file);
  if (bytes.size() < 4 || bytes[0] != 0x36 || bytes[1] != 0x04) return std::nullopt;
  const int count = (bytes[2] & 1) ? 512 : 256, height = bytes[3];
  ConsoleFont font;
  std::size_t at = 4;
  for (int g = 0; g < count; ++g, at += height)
    font.glyphs.emplace_back(bytes.begin() + at, bytes.begin() + at + height);
  for (int g = 0; g < count && at + 1 < bytes.size(); ++g)
    for (bool sequence = false; at + 1 < bytes.size();) {
      const unsigned code = bytes[at] | (bytes[at + 1] << 8);
      at += 2;
      if (code == 0xFFFF) break;
      if (code == 0xFFFE) sequence = true;
      if (!sequence) font.glyphOf.emplace(code, g);
    }
  return font;
}

}  // namespace talpore::testing
