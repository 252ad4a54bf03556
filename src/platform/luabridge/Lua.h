#pragma once
// The interpreter's C API. Debian's Lua is built as C: it raises errors with longjmp, so no code
// of the bridge calls a raising API function while a C++ object with a destructor is alive.
#include <lua.hpp>
