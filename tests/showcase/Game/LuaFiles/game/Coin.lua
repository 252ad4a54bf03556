-- A coin on the level: its worth and kind are authored on its scene object.
local Coin = {}
Coin.__index = Coin

function Coin.new(value, kind)
  return setmetatable({ value = value, kind = kind, taken = false }, Coin)
end

function Coin:Awake()
  print("coin: " .. self.kind .. " worth " .. self.value .. " on " .. self.gameObject.name)
end

-- Bobs up and down until it is picked up, as a coin waiting for the hero does.
function Coin:Start()
  local rest = self.transform.localPosition
  self.bob = self.transform:TweenLocalMove(rest + host.Vector3.new(0, 0.25, 0), 0.5)
    :SetEase(host.Ease.InOutSine)
    :SetLoops(-1, host.LoopType.Yoyo)
    :SetId("coin bob")
end

-- Gone from sight; its bob goes on unseen, as the showcase counts the tweens still playing.
function Coin:Take()
  self.taken = true
  self.gameObject:GetComponent("SpriteRenderer").enabled = false
end

return Coin
