#pragma once
// Reads authored JSON; syntax errors become AuthoringErrors that name the file.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

nlohmann::json ReadJsonFile(const std::filesystem::path& file);
// JSON text that did not come straight from a file of its own; where names it in errors.
nlohmann::json ParseJson(const std::string& where, std::string_view text);
std::string ReadBinaryFile(const std::filesystem::path& file);
// A member of an authored object, or null when it is absent: a reference into the parsed tree,
// never a copy, since a copy of a member copies the whole subtree below it.
const nlohmann::json& MemberOrNull(const nlohmann::json& object, std::string_view key);

}  // namespace engine
