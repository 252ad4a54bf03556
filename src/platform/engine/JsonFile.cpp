#include "JsonFile.h"

#include <fstream>
#include <string>
#include <vector>

#include "Fields.h"

namespace engine {

std::string ReadBinaryFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
  const auto tooLarge = [&] {
    return AuthoringError(file.string() + ": larger than the " + std::to_string(maxBytes) +
                          " bytes such a file may have");
  };
  std::error_code error;
  std::string bytes;
  // A regular file tells its size; a device or a pipe is read up to the limit.
  if (std::filesystem::is_regular_file(file, error)) {
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && size > maxBytes) throw tooLarge();
    if (!error) bytes.reserve(static_cast<std::size_t>(size));
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AuthoringError(file.string() + ": cannot be read");
  // Appended piece by piece into the room reserved for a regular file, which is not copied again.
  std::vector<char> piece(64 * 1024);
  while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
    bytes.append(piece.data(), static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > maxBytes) throw tooLarge();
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
