#pragma once
// A picture as plain pixels: what a snapshot holds, what a PNG file reads into, and what tests
// compare. Rows run from the top, as in the file; colours are not premultiplied.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace render {

struct Rgba {
  std::uint8_t R = 0, G = 0, B = 0, A = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

class Picture {
 public:
  // Transparent black; a size below 0 is raised as std::invalid_argument.
  Picture(int width, int height);

  int Width() const { return _width; }
  int Height() const { return _height; }
  // x from the left edge, y from the top edge; both inside the picture.
  Rgba At(int x, int y) const { return _pixels[Index(x, y)]; }
  void Set(int x, int y, Rgba colour) { _pixels[Index(x, y)] = colour; }
  // Row after row from the top, each Width() pixels long.
  const Rgba* Pixels() const { return _pixels.data(); }
  // The Width() pixels of row y, for copying whole rows.
  const Rgba* Row(int y) const { return _pixels.data() + Index(0, y); }
  Rgba* Row(int y) { return _pixels.data() + Index(0, y); }

  std::string EncodePng() const;
  // Written as one step, so a reader never sees half a file, without waiting for the disk. Raises std::runtime_error
  // naming the file and the reason.
  void WritePng(const std::filesystem::path& file) const;
  // Raises std::runtime_error naming the file when it is not a PNG that can be read.
  static Picture ReadPng(const std::filesystem::path& file);

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * _width + x; }

  int _width;
  int _height;
  std::vector<Rgba> _pixels;
};

}  // namespace render
