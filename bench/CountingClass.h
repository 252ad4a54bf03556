#pragma once
// The Lua class the Lua benchmarks bind: each instance counts its frames in one field.
namespace bench {

inline constexpr const char* CountingClass = R"(
local Counter = {}
Counter.__index = Counter
function Counter.new() return setmetatable({ n = 0 }, Counter) end
function Counter:Update() self.n = self.n + 1 end
return Counter)";

}  // namespace bench
