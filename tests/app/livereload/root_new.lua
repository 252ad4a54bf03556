-- The root's second text: the running instance keeps its fields; then a broken text arrives,
-- which leaves this code running, then the source is removed.
local edits = require("edits")

local root = {}
root.__index = root

function root.new()
  return setmetatable({ frames = 0, kept = "a new field" }, root)
end

function root:Update()
  self.frames = self.frames + 1
  print("new code in frame " .. self.frames .. ": " .. self.kept)
  if self.frames == 5 then edits.copy("Edits/root_broken.lua", "LuaFiles/root.lua") end
  if self.frames == 6 then edits.remove("LuaFiles/root.lua") end
  if self.frames == 7 then host.Application.Quit() end
end

return root
