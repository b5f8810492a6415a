#pragma once
// A 640x480 surface of 16-colour indices; set() is clipped, and what it clips is counted.
#include <array>
#include <cstdint>

namespace talpore {

class Framebuffer {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  void Clear(std::uint8_t colour = 0) {
    pixels_.fill(colour);
    offSurface_ = 0;
  }
  void set(int x, int y, std::uint8_t colour) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight)
      pixels_[y * kWidth + x] = colour;
    else
      ++offSurface_;
  }
  // Drawing that reached outside the surface since the last Clear: the rasterisers cut
  // far-off parts before set() sees them and note each cut here. A finished chart should
  // have none, since whatever was cut is missing from the picture.
  void NoteOffSurface() { ++offSurface_; }
  long long OffSurfaceCount() const { return offSurface_; }
  std::uint8_t get(int x, int y) const {
    return (x >= 0 && x < kWidth && y >= 0 && y < kHeight) ? pixels_[y * kWidth + x] : 0;
  }
  const std::uint8_t* data() const { return pixels_.data(); }

 private:
  std::array<std::uint8_t, kWidth * kHeight> pixels_{};
  long long offSurface_ = 0;
};

}  // namespace talpore
