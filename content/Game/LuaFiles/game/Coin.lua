-- A coin on the level: its worth and kind are authored on its scene object.
local Coin = {}
Coin.__index = Coin

function Coin.new(value, kind)
  return setmetatable({ value = value, kind = kind, taken = false }, Coin)
end

function Coin:Awake()
  print("coin: " .. self.kind .. " worth " .. self.value .. " on " .. self.gameObject.name)
end

return Coin
