#include "JsonFile.h"

#include <fstream>
#include <string>

#include "Fields.h"

namespace engine {

std::string ReadBinaryFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
  const auto tooLarge = [&] {
    return AuthoringError(file.string() + ": larger than the " + std::to_string(maxBytes) +
                          " bytes such a file may have");
  };
  std::error_code error;
  std::string bytes;
  constexpr std::size_t Piece = 64 * 1024;
  // A regular file tells its size, and is read in one piece a byte longer, which meets its end
  // (a file that grew meanwhile goes on in pieces); a device or a pipe is read up to the limit.
  // Small files, Lua modules say, are then not read through a buffer of a whole piece.
  std::size_t piece = Piece;
  if (std::filesystem::is_regular_file(file, error)) {
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && size > maxBytes) throw tooLarge();
    if (!error) piece = static_cast<std::size_t>(size) + 1;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AuthoringError(file.string() + ": cannot be read");
  while (in) {
    const std::size_t had = bytes.size();
    bytes.resize(had + piece);
    in.read(bytes.data() + had, static_cast<std::streamsize>(piece));
    bytes.resize(had + static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > maxBytes) throw tooLarge();
    piece = Piece;
  }
  if (in.bad()) throw AuthoringError(file.string() + ": cannot be read");
  return bytes;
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

const nlohmann::json& MemberOrNull(const nlohmann::json& object, std::string_view key) {
  static const nlohmann::json absent;
  const auto found = object.find(key);
  return found == object.end() ? absent : *found;
}

}  // namespace engine
