-- A root that edits its own source while it runs, as a person at an editor would: its new text
-- arrives after its third frame.
local root = {}
root.__index = root

local Game = host.Application.dataPath .. "/Game/"

local function copy(from, to)
  local source = io.open(Game .. from)
  local text = source:read("a")
  source:close()
  local target = io.open(Game .. to, "w")
  target:write(text)
  target:close()
end

function root.new()
  return setmetatable({ frames = 0, kept = "the field is kept" }, root)
end

function root:Update()
  self.frames = self.frames + 1
  print("old code in frame " .. self.frames)
  if self.frames == 3 then copy("Edits/root_new.lua", "LuaFiles/root.lua") end
end

return root
