-- The root's second text: the running instance keeps its fields; then a broken text arrives,
-- which leaves this code running, then the source is removed, then a data asset changes.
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
  return setmetatable({ frames = 0, kept = "a new field" }, root)
end

function root:Update()
  self.frames = self.frames + 1
  print("new code in frame " .. self.frames .. ": " .. self.kept)
  if self.frames == 5 then copy("Edits/root_broken.lua", "LuaFiles/root.lua") end
  if self.frames == 6 then os.remove(Game .. "LuaFiles/root.lua") end
  if self.frames == 7 then copy("Resources/LuaSettings.asset.json", "Resources/LuaSettings.asset.json") end
  if self.frames == 8 then host.Application.Quit() end
end

return root
