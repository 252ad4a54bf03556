-- A spark over a coin picked up: it shines for half a second, then goes back to its pool.
local Services = require("game.Services")

local CoinSpark = {}
CoinSpark.__index = CoinSpark

local ShineSeconds = 0.5

-- Makes count sparks up front, so that picking up a coin never makes a new object.
function CoinSpark.FillPool(pools, count)
  local sparks = {}
  for i = 1, count do
    sparks[i] = pools:Spawn("CoinSpark")
  end
  for i = 1, count do
    pools:Recycle(sparks[i])
  end
  print("services: " .. count .. " coin sparks wait in their pool")
end

function CoinSpark.new()
  return setmetatable({ shone = 0, shining = false }, CoinSpark)
end

function CoinSpark:OnSpawn()
  self.shone = 0
  self.shining = true
end

function CoinSpark:OnRecycle()
  -- The pool is filled up front by spawning and recycling at once: only a spark that shone says so.
  if self.shone > 0 then
    print("spark: shone over the coin, back in the pool")
  end
  self.shining = false
end

function CoinSpark:Update()
  if not self.shining then
    return
  end
  self.shone = self.shone + host.Time.deltaTime
  if self.shone >= ShineSeconds then
    Services.SparkDone(self.gameObject)
  end
end

return CoinSpark
