/*
 * Reads files whole and parses them as JSON, turning a file that won't open and text that won't
 * parse into AuthoringErrors.
 */
#include "JsonFile.h"

#include <fstream>
#include <iterator>

#include "Fields.h"

namespace engine {

std::string ReadBinaryFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AuthoringError(file.string() + ": cannot be read");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
