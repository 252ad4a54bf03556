-- A root that edits its own source while it runs: its new text arrives after its third frame.
local edits = require("edits")

local root = {}
root.__index = root

function root.new()
  return setmetatable({ frames = 0, kept = "the field is kept" }, root)
end

function root:Update()
  self.frames = self.frames + 1
  print("old code in frame " .. self.frames)
  if self.frames == 3 then edits.copy("Edits/root_new.lua", "LuaFiles/root.lua") end
end

return root
