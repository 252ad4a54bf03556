-- Bound to "Game": lays the canvas out for a portrait screen and starts the game.
local Flow = require("game.Flow")

local root = {}
root.__index = root

function root.new()
  return setmetatable({}, root)
end

function root:Awake()
  local game = assert(self.gameObject:GetComponent("Game"), "root: no Game on " .. self.gameObject.name)
  game:SetMatchWidthOrHeight(false, host.Differences.Pad())
  Flow.Start()
end

function root:Update()
  Flow.Update()
end

return root
