#include "JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "Fields.h"

namespace engine {

std::string ReadBinaryFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
  const auto tooLarge = [&] {
    return AuthoringError(file.string() + ": larger than the " + std::to_string(maxBytes) +
                          " bytes such a file may have");
  };
  const auto unreadable = [&] { return AuthoringError(file.string() + ": cannot be read"); };
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) throw unreadable();
  const struct Closer {
    int Descriptor;
    ~Closer() { ::close(Descriptor); }
  } closer{descriptor};
  // A regular file tells its size, and is read in one piece a byte longer, which meets its end
  // (a file that grew meanwhile goes on in pieces); a device or a pipe is read up to the limit.
  // Small files, Lua modules say, are then not read through a buffer of a whole piece.
  constexpr std::size_t Piece = 64 * 1024;
  std::size_t piece = Piece;
  struct stat status {};
  const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
  if (regular) {
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (size > maxBytes) throw tooLarge();
    piece = static_cast<std::size_t>(size) + 1;
  }
  std::string bytes;
  for (;;) {
    const std::size_t had = bytes.size();
    bytes.resize(had + piece);
    const ssize_t read = ::read(descriptor, bytes.data() + had, piece);
    if (read < 0 && errno == EINTR) {
      bytes.resize(had);
      continue;
    }
    if (read < 0) throw unreadable();
    bytes.resize(had + static_cast<std::size_t>(read));
    if (bytes.size() > maxBytes) throw tooLarge();
    if (read == 0) return bytes;
    // A regular file read short has mostly ended: a byte of room is enough to hear so.
    piece = regular && static_cast<std::size_t>(read) < piece ? 1 : Piece;
  }
}

nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
  return ParseJson(file.string(), ReadBinaryFile(file));
}

nlohmann::json ParseJson(const std::string& where, std::string_view text) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& error) {  // a number too large to hold is one too
    throw AuthoringError(where + ": not valid JSON: " + error.what());
  }
}

// Absent keys all yield one shared static null, so the returned reference outlives the call.
// nlohmann's find also gives end() on a non-object, which therefore reads as null.
const nlohmann::json& MemberOrNull(const nlohmann::json& object, std::string_view key) {
  static const nlohmann::json absent;
  const auto found = object.find(key);
  return found == object.end() ? absent : *found;
}

}  // namespace engine
