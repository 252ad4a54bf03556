-- A Lua behaviour: the host's fields and callbacks come from the base class.
---@class Coin : host.LuaBehaviour
---@field value integer
local Coin = {}
Coin.__index = Coin

function Coin.new(value)
  return setmetatable({ value = value }, Coin)
end

function Coin:Start()
  print(self.gameObject.name, self.transform.localPosition, self.value)
  print(self.gameObject.nmae) -- flagged: undefined-field
end

function Coin:OnPointerClick(eventData)
  print(eventData.pointerId)
  print(eventData.pointerID) -- flagged: undefined-field
end

return Coin
