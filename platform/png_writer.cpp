#include "platform/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/shared_library.h"
#include "platform/vga_palette.h"

namespace talpore {
namespace {

// libpng, opened when a chart is first written: a run that writes none does not load it.
#define TALPORE_PNG_FUNCTIONS(X)                                                        \
  X(create_write_struct) X(create_info_struct) X(destroy_write_struct) X(set_longjmp_fn) \
  X(init_io) X(set_IHDR) X(set_PLTE) X(write_info) X(write_image) X(write_end)

struct PngLibrary {
#define TALPORE_PNG_POINTER(name) decltype(&png_##name) name = nullptr;
  TALPORE_PNG_FUNCTIONS(TALPORE_PNG_POINTER)
#undef TALPORE_PNG_POINTER
};

std::optional<PngLibrary> LoadPng() {
  const SharedLibrary library({"libpng16.so.16", "libpng16.so", "libpng.so"});
  PngLibrary png;
  bool complete = library.Loaded();
#define TALPORE_PNG_FIND(name) complete = complete && library.Find("png_" #name, png.name);
  TALPORE_PNG_FUNCTIONS(TALPORE_PNG_FIND)
#undef TALPORE_PNG_FIND
  if (!complete) return std::nullopt;
  return png;
}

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
bool WriteRows(const PngLibrary& lib, std::FILE* file, png_bytep* rowPointers) {
  png_structp png = lib.create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = lib.create_info_struct(png);
  // What png_jmpbuf(png) stands for, through the library opened here.
  if (!info || setjmp(*lib.set_longjmp_fn(png, longjmp, sizeof(jmp_buf)))) {
    lib.destroy_write_struct(&png, &info);
    return false;
  }
  png_color palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = {kVgaPalette[i].r, kVgaPalette[i].g, kVgaPalette[i].b};
  lib.init_io(png, file);
  lib.set_IHDR(png, info, kW, kH, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  lib.set_PLTE(png, info, palette, 16);
  lib.write_info(png, info);
  lib.write_image(png, rowPointers);
  lib.write_end(png, info);
  lib.destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(std::FILE* file, const Framebuffer& frame) {
  if (!file) return false;
  const std::optional<PngLibrary> library = LoadPng();
  if (!library) return false;
  std::vector<png_byte> rows = PackedRows(frame);
  std::vector<png_bytep> rowPointers(kH);
  for (int y = 0; y < kH; ++y) rowPointers[y] = rows.data() + std::size_t(y) * (kW / 2);
  return WriteRows(*library, file, rowPointers.data()) && std::fflush(file) == 0 && !std::ferror(file);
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
