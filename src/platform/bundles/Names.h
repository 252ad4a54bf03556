#pragma once
// The rules for the names that bundle lists and bundles hold. The reader and the publisher share
// them, so a publisher never makes a list that a host refuses.
#include <string>
#include <string_view>

namespace bundles {

// Not empty, well-formed UTF-8, and no control character: a name that prints on one line.
bool IsCleanText(std::string_view name);
// Clean text that names a file directly in a folder: no separator, drive, "." or "..".
bool IsPlainFileName(std::string_view name);
// The name in quotes for a message, with control characters and malformed bytes escaped.
std::string Quoted(std::string_view name);

}  // namespace bundles
