#pragma once
// The text of a Lua class's constructor arguments as authored in scenes, read as the numbers and
// flags they stand for, in the invariant format whatever the process's locale. Errors carry the
// fixed messages of the format and range faults.
#include <string>
#include <string_view>

namespace host::ArgText {

float ParseFloat(std::string_view text);
// Raises std::overflow_error beyond the 32-bit range.
int ParseInt(std::string_view text);
// "True" or "False" in any case, with blanks around.
bool ParseBoolean(const std::string& text);

}  // namespace host::ArgText
