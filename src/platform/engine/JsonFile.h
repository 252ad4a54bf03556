#pragma once
// Reads authored JSON; syntax errors become AuthoringErrors that name the file.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

nlohmann::json ReadJsonFile(const std::filesystem::path& file);
// JSON text that did not come straight from a file of its own; where names it in errors.
nlohmann::json ParseJson(const std::string& where, std::string_view text);
// Larger than any one file a phone game ships, its longest music track included: the limit of a
// read, which a device or a pipe that never ends reaches instead of taking all memory.
inline constexpr std::uintmax_t MaxFileBytes = 256u << 20;
// An ad or input script is written by hand, a few KiB; parsed, a byte of JSON may cost a hundred
// of the tree, so at this size a parse stays within about 100 MB.
inline constexpr std::uintmax_t MaxScriptBytes = 1u << 20;
// The file's bytes; an AuthoringError naming the file when it cannot be read or holds more than
// maxBytes.
std::string ReadBinaryFile(const std::filesystem::path& file, std::uintmax_t maxBytes = MaxFileBytes);
// A member of an authored object, or null when it is absent: a reference into the parsed tree,
// never a copy, since a copy of a member copies the whole subtree below it.
const nlohmann::json& MemberOrNull(const nlohmann::json& object, std::string_view key);

}  // namespace engine
