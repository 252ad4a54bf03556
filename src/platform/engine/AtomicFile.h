#pragma once
// Replaces a file's content as one step: the bytes go to a new temporary file beside it, which is
// then renamed over it, so a reader or a crash sees the old file or the new one, never a part.
// The temporary file gets a name no other file has, so it can never stand in for one that a
// folder is meant to hold.
#include <filesystem>
#include <string_view>

namespace engine {

// Raises std::filesystem::filesystem_error naming the file on failure; the temporary file is gone
// then, and the file as it was.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace engine
