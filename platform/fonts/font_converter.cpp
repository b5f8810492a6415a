// Converts a gzipped PSF1 console font and Hershey .jhf stroke sets into C++ tables
// (see font_data.h), so the program carries no hand-typed glyphs.
// Usage: font_converter FONT.psf.gz ASCII.jhf SYMBOLS.jhf OUT.cpp
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> ReadGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) throw std::runtime_error("cannot open " + path);
  std::vector<unsigned char> bytes;
  unsigned char buffer[4096];
  int n;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0)
    bytes.insert(bytes.end(), buffer, buffer + n);
  gzclose(file);
  if (n < 0) throw std::runtime_error("cannot decompress " + path);
  return bytes;
}

struct BitmapFont {
  std::vector<std::vector<unsigned char>> glyphs;  // 8 rows each
  std::map<char32_t, int> codepoints;
};

// PSF1: magic 36 04, mode, glyph height; 256 or 512 glyphs of one byte per row; then,
// when the mode says so, per glyph a list of UCS-2 codes ended by FFFF (FFFE starts
// combining sequences, which are skipped).
BitmapFont ReadPsf1(const std::vector<unsigned char>& bytes) {
  if (bytes.size() < 4 || bytes[0] != 0x36 || bytes[1] != 0x04)
    throw std::runtime_error("not a PSF1 font");
  const int mode = bytes[2], height = bytes[3];
  if (height != 8) throw std::runtime_error("the console font must be 8 pixels high");
  const int count = (mode & 1) ? 512 : 256;
  std::size_t at = 4;
  if (bytes.size() < at + std::size_t(count) * height) throw std::runtime_error("short PSF1 font");
  BitmapFont font;
  for (int g = 0; g < count; ++g, at += height)
    font.glyphs.emplace_back(bytes.begin() + at, bytes.begin() + at + height);
  if (!(mode & 0x06)) throw std::runtime_error("the console font has no Unicode table");
  for (int g = 0; g < count && at + 1 < bytes.size(); ++g) {
    bool inSequence = false;
    while (at + 1 < bytes.size()) {
      const unsigned code = bytes[at] | (bytes[at + 1] << 8);
      at += 2;
      if (code == 0xFFFF) break;
      if (code == 0xFFFE) inSequence = true;
      if (!inSequence && !font.codepoints.count(code)) font.codepoints[code] = g;
    }
  }
  return font;
}

struct StrokeGlyph {
  int left = 0, right = 0;
  std::vector<std::pair<int, int>> vertices;  // x == -128: pen up
};

// Hershey .jhf: per glyph a 5-column number, a 3-column vertex count, then that many
// character pairs (the first pair is the left and right bearing), each coordinate
// offset by 'R'; " R" lifts the pen. Long glyphs continue on the next line.
std::vector<StrokeGlyph> ReadJhf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::stringstream whole;
  whole << in.rdbuf();
  std::string text = whole.str();
  std::erase(text, '\r');
  std::vector<StrokeGlyph> glyphs;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '\n') {
      ++at;
      continue;
    }
    if (at + 8 > text.size()) throw std::runtime_error("short glyph in " + path);
    const int count = std::stoi(text.substr(at + 5, 3));
    if (count < 1) throw std::runtime_error("glyph without bearings in " + path);
    at += 8;
    std::vector<char> pairs;
    while (pairs.size() < std::size_t(count) * 2 && at < text.size()) {
      if (text[at] != '\n') pairs.push_back(text[at]);
      ++at;
    }
    if (pairs.size() != std::size_t(count) * 2) throw std::runtime_error("short glyph in " + path);
    StrokeGlyph glyph;
    glyph.left = pairs[0] - 'R';
    glyph.right = pairs[1] - 'R';
    for (std::size_t i = 2; i + 1 < pairs.size(); i += 2) {
      if (pairs[i] == ' ' && pairs[i + 1] == 'R')
        glyph.vertices.push_back({-128, 0});
      else
        glyph.vertices.push_back({pairs[i] - 'R', pairs[i + 1] - 'R'});
    }
    glyphs.push_back(glyph);
  }
  return glyphs;
}

void WriteBitmap(std::ostream& out, const BitmapFont& font) {
  for (char32_t needed : {U'X', U'O', U'?', U'\u2219'})
    if (!font.codepoints.count(needed)) throw std::runtime_error("the console font lacks a glyph");
  out << "const std::uint8_t kBitmapGlyphs[][8] = {\n";
  for (const auto& rows : font.glyphs) {
    out << "  {";
    for (int r = 0; r < 8; ++r) out << (r ? ", " : "") << int(rows[r]);
    out << "},\n";
  }
  out << "};\nconst int kBitmapGlyphCount = " << font.glyphs.size() << ";\n";
  out << "const BitmapCodepoint kBitmapCodepoints[] = {\n";
  for (const auto& [code, glyph] : font.codepoints)
    out << "  {" << std::uint32_t(code) << "u, " << glyph << "},\n";
  out << "};\nconst int kBitmapCodepointCount = " << font.codepoints.size() << ";\n";
}

void WriteStroke(std::ostream& out, const std::map<char32_t, StrokeGlyph>& glyphs) {
  std::ostringstream table, vertices;
  int first = 0;
  for (const auto& [code, glyph] : glyphs) {
    table << "  {" << std::uint32_t(code) << "u, " << glyph.left << ", " << glyph.right << ", "
          << first << ", " << glyph.vertices.size() << "},\n";
    for (const auto& [x, y] : glyph.vertices) vertices << "  {" << x << ", " << y << "},\n";
    first += int(glyph.vertices.size());
  }
  out << "const StrokeGlyph kStrokeGlyphs[] = {\n" << table.str() << "};\n";
  out << "const int kStrokeGlyphCount = " << glyphs.size() << ";\n";
  out << "const StrokeVertex kStrokeVertices[] = {\n" << vertices.str() << "  {0, 0}\n};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s FONT.psf.gz ASCII.jhf SYMBOLS.jhf OUT.cpp\n", argv[0]);
    return 2;
  }
  try {
    const BitmapFont bitmap = ReadPsf1(ReadGzip(argv[1]));
    const std::vector<StrokeGlyph> ascii = ReadJhf(argv[2]);
    const std::vector<StrokeGlyph> symbols = ReadJhf(argv[3]);
    if (ascii.size() < 95) throw std::runtime_error("the ASCII stroke set is incomplete");
    std::map<char32_t, StrokeGlyph> stroke;
    for (std::size_t i = 0; i < 95; ++i) stroke[char32_t(32 + i)] = ascii[i];
    // In the symbol set the slot of '`' holds a small circle at cap height: the degree sign.
    const std::size_t degreeSlot = '`' - 32;
    if (symbols.size() <= degreeSlot)
      throw std::runtime_error("the symbol stroke set is incomplete");
    stroke[U'\u00B0'] = symbols[degreeSlot];

    std::ostringstream out;
    out << "// Generated by font_converter from " << argv[1] << ", " << argv[2] << " and "
        << argv[3] << ". Do not edit.\n#include \"platform/fonts/font_data.h\"\n\n"
        << "namespace talpore::fonts {\n\n";
    WriteBitmap(out, bitmap);
    out << "\n";
    WriteStroke(out, stroke);
    out << "\n}  // namespace talpore::fonts\n";
    std::ofstream file(argv[4], std::ios::binary);
    file << out.str();
    if (!file) throw std::runtime_error(std::string("cannot write ") + argv[4]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "font_converter: %s\n", e.what());
    return 1;
  }
  return 0;
}
