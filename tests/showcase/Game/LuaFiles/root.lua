-- Bound to "Game": opens the level and reports each second of play.
local Wallet = require("game.Wallet")
local AdFlow = require("game.AdFlow")
local Services = require("game.Services")

local root = {}
root.__index = root

function root.new()
  return setmetatable({ seconds = 0 }, root)
end

function root:Awake()
  print("root: awake on " .. self.gameObject.name)
  self.gameObject:FindChild("Canvas/Default/PlayButton"):SetActive(true)
  self.gameObject:FindChild("Canvas/Guide/Mask"):SetActive(true)
  Services.Start()
  self.gameObject:FindChild("Level"):SetActive(true)
end

function root:Update()
  local second = math.floor(host.Time.time)
  if second > self.seconds then
    self.seconds = second
    print("root: " .. second .. " s of play, " .. Wallet.coins .. " coins")
  end
  AdFlow.update()
end

return root
