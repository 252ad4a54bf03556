-- A root that saves its scene once, after its third frame: the run starts again in that scene,
-- and the second time round the root ends it.
local edits = require("edits")

local root = {}
root.__index = root

function root.new()
  return setmetatable({ frames = 0 }, root)
end

function root:Update()
  self.frames = self.frames + 1
  if self.frames ~= 3 then return end
  if edits.exists("Edits/saved") then
    print("restart: the run started again")
    host.Application.Quit()
  else
    edits.copy("Scenes/Start.scene.json", "Edits/saved")
    edits.copy("Scenes/Start.scene.json", "Scenes/Start.scene.json")
  end
end

return root
