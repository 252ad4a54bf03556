#pragma once
// Reads an authored JSON file; syntax errors become AuthoringErrors that name the file.
#include <filesystem>
#include <nlohmann/json.hpp>

namespace engine {

nlohmann::json ReadJsonFile(const std::filesystem::path& file);
std::string ReadBinaryFile(const std::filesystem::path& file);

}  // namespace engine
