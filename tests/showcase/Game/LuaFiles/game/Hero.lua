-- The hero walks to the coin authored as its target and picks it up.
local Coin = require("game.Coin")
local Wallet = require("game.Wallet")
local Services = require("game.Services")

local Hero = {}
Hero.__index = Hero

local DistanceToCoin = 5

function Hero.new(speed, target, lucky)
  return setmetatable({ speed = speed, target = target, lucky = lucky, walked = 0 }, Hero)
end

function Hero:Start()
  self.start = self.transform.position
  print("hero: walking at " .. self.speed .. " towards " .. self.target.name .. (self.lucky and ", feeling lucky" or ""))
end

-- Walks right from where it stands and stops at the coin.
function Hero:Update()
  self.walked = math.min(self.walked + self.speed * host.Time.deltaTime, DistanceToCoin)
  self.transform.position = self.start + host.Vector3.new(self.walked, 0, 0)
  local coin = host.LuaSystem.GetLua(self.target, Coin)
  if self.walked >= DistanceToCoin and coin and not coin.taken then
    coin:Take()
    Wallet.coins = Wallet.coins + coin.value
    print("hero: picked up the " .. coin.kind .. " coin")
    Services.PlaySound("coin")
    Services.Spark(coin.transform.position)
  end
end

return Hero
