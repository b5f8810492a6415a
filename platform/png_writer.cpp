#include "platform/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/vga_palette.h"

namespace talpore {
namespace {

constexpr int kW = Framebuffer::kWidth;
constexpr int kH = Framebuffer::kHeight;

// Two pixels per byte, the left one in the high nibble.
std::vector<png_byte> PackedRows(const Framebuffer& frame) {
  std::vector<png_byte> rows(std::size_t(kW / 2) * kH);
  const std::uint8_t* pixels = frame.data();
  for (std::size_t i = 0; i < rows.size(); ++i)
    rows[i] = png_byte(((pixels[2 * i] & 0x0F) << 4) | (pixels[2 * i + 1] & 0x0F));
  return rows;
}

// Kept free of C++ objects with destructors, since libpng reports errors by longjmp.
bool WriteRows(std::FILE* file, png_bytep* rowPointers) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_color palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = {kVgaPalette[i].r, kVgaPalette[i].g, kVgaPalette[i].b};
  png_init_io(png, file);
  png_set_IHDR(png, info, kW, kH, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  png_write_image(png, rowPointers);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(std::FILE* file, const Framebuffer& frame) {
  if (!file) return false;
  std::vector<png_byte> rows = PackedRows(frame);
  std::vector<png_bytep> rowPointers(kH);
  for (int y = 0; y < kH; ++y) rowPointers[y] = rows.data() + std::size_t(y) * (kW / 2);
  return WriteRows(file, rowPointers.data()) && std::fflush(file) == 0 && !std::ferror(file);
}

bool WritePng(const std::string& path, const Framebuffer& frame) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = WritePng(file, frame);
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return true;
  // Only a half-written regular file is taken away, never a device or anything else.
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) std::filesystem::remove(path, error);
  return false;
}

}  // namespace talpore
