/*
 * Gives Picture its storage and its way to and from PNG, with cairo as the codec. Encoding copies
 * the pixels into a surface and collects cairo's output in memory; reading lets cairo decode the
 * file and copies the surface back. Both load the render libraries first, because the cairo
 * functions they call are pointers filled at that point.
 */
#include "Picture.h"

#include <cstring>
#include <memory>
#include <stdexcept>

#include "CairoPixels.h"
#include "RenderLibraries.h"
#include "platform/storage/AtomicFile.h"

namespace render {
namespace {

// cairo may call this many times for one picture, each time with the next piece, so the bytes are
// appended to the string behind closure.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Picture::Picture(int width, int height) : _width(width), _height(height) {
  if (width < 0 || height < 0) throw std::invalid_argument("A picture's size must not be negative");
  // One factor is widened before multiplying: 50000 x 50000 is 2500000000 pixels, more than a
  // 32-bit int holds.
  _pixels.resize(static_cast<std::size_t>(width) * height);
}

std::string Picture::EncodePng() const {
  LoadRenderLibraries();
  const SurfacePtr surface = ToSurface(*this);
  std::string bytes;
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface.get(), AppendBytes, &bytes);
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(std::string("The picture could not be encoded as PNG: ") + cairo_status_to_string(status));
  return bytes;
}

void Picture::WritePng(const std::filesystem::path& file) const {
  // Encoded in full first, so a failure to encode leaves the file untouched.
  const std::string bytes = EncodePng();
  try {
    // Not waited for onto the disk: a picture that a crash of the machine loses is taken again,
    // and each snapshot of a run would otherwise wait for the disk in turn.
    storage::StagedFile(file, bytes, storage::StagedFile::Durability::Batched).Commit();
  } catch (const std::filesystem::filesystem_error& error) {
    throw std::runtime_error("cannot write \"" + file.string() + "\": " + error.code().message());
  }
}

Picture Picture::ReadPng(const std::filesystem::path& file) {
  LoadRenderLibraries();
  const SurfacePtr surface(cairo_image_surface_create_from_png(file.c_str()));
  // A missing or damaged file still yields a surface; only its status tells.
  const cairo_status_t status = cairo_surface_status(surface.get());
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot read the PNG \"" + file.string() + "\": " + cairo_status_to_string(status));
  return FromSurface(surface.get());
}

}  // namespace render
