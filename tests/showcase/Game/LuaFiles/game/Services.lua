-- The game services the root's object carries: the language the device speaks, the save record's
-- switches kept in the data folder across runs, music and the coin sound, and a pool of coin
-- sparks reused for every coin picked up.
local Services = {}

local SparkCount = 3

local function onOff(switch)
  return switch.Value and "on" or "off"
end

function Services.Start()
  local language = assert(host.LanguageSystem.Find(), "services: no LanguageSystem on the root")
  language:Initialize()
  print("services: language id " .. language.languageId)

  Services.save = assert(host.SaveSystem.Find(), "services: no SaveSystem on the root")
  local kept = Services.save:GetSaveMapString() ~= ""
  local loaded, fault = pcall(Services.save.Load, Services.save)
  if not loaded then
    host.Debug.LogWarning("services: the save record cannot be read, a new game starts: " .. tostring(fault))
    Services.save:NewRecord()
    kept = false
  end
  local record = assert(Services.save.SaveMap, "services: the save record did not load")
  print("services: " .. (kept and "the save record kept from the last run" or "a new save record")
    .. ", music " .. onOff(record.musicEnable) .. ", sound " .. onOff(record.soundEnable))
  Services.save:Save()

  Services.audio = assert(host.AudioSystem.Find(), "services: no AudioSystem on the root")
  Services.audio:Initialize()
  if record.musicEnable.Value then
    Services.audio:PlayMusic("music", true, 0.4, false)
  end

  Services.pools = assert(host.PoolSystem.Find(), "services: no PoolSystem on the root")
  -- Required here, as the spark module requires this one.
  require("game.CoinSpark").FillPool(Services.pools, SparkCount)
end

-- Rings the coin sound and lights a spark where the coin was.
function Services.CoinTaken(where)
  if Services.save.SaveMap.soundEnable.Value then
    Services.audio:PlaySound("coin", false, 0.8, false)
  end
  Services.pools:Spawn("CoinSpark").transform.position = where
end

function Services.SparkDone(spark)
  Services.pools:Recycle(spark)
end

return Services
