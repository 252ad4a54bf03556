-- The class bound to the root scene object "Game".
local root = {}
root.__index = root

function root.new()
  return setmetatable({}, root)
end

return root
