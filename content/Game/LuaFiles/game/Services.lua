-- The game services the root's object carries: the language the device speaks, the save record's
-- switches kept in the data folder across runs, music and sounds, and a pool of coin sparks
-- reused for every coin picked up.
local Services = {}

local SparkCount = 3

local function onOff(switch)
  return switch.Value and "on" or "off"
end

function Services.Start()
  Services.language = assert(host.LanguageSystem.Find(), "services: no LanguageSystem on the root")
  Services.language:Initialize()
  print("services: language id " .. Services.language.languageId)

  Services.save = assert(host.SaveSystem.Find(), "services: no SaveSystem on the root")
  local kept = Services.save:GetSaveMapString() ~= ""
  local loaded, fault = pcall(Services.save.Load, Services.save)
  if not loaded then
    host.Debug.LogWarning("services: the save record cannot be read, a new game starts: " .. tostring(fault))
    Services.save:NewRecord()
    kept = false
  end
  Services.record = assert(Services.save.SaveMap, "services: the save record did not load")
  print("services: " .. (kept and "the save record kept from the last run" or "a new save record")
    .. ", music " .. onOff(Services.record.musicEnable) .. ", sound " .. onOff(Services.record.soundEnable))
  Services.save:Save()

  Services.audio = assert(host.AudioSystem.Find(), "services: no AudioSystem on the root")
  Services.audio:Initialize()
  Services.ApplyMusic()

  Services.pools = assert(host.PoolSystem.Find(), "services: no PoolSystem on the root")
  -- Required here, as the spark module requires this one.
  require("game.CoinSpark").FillPool(Services.pools, SparkCount)
end

-- Plays the music or stops it, as its switch says.
function Services.ApplyMusic()
  if Services.record.musicEnable.Value then
    Services.audio:PlayMusic("music", true, 0.4, false)
  elseif Services.audio.musicChannel then
    Services.audio.musicChannel:Stop()
  end
end

function Services.PauseMusic()
  Services.audio:PauseMusic()
end

function Services.RecoverMusic()
  if Services.record.musicEnable.Value then Services.audio:RecoverMusic() end
end

function Services.PlaySound(name)
  if Services.record.soundEnable.Value then
    Services.audio:PlaySound(name, false, 0.8, false)
  end
end

-- Lights a spark where a coin was picked up.
function Services.Spark(where)
  Services.pools:Spawn("CoinSpark").transform.position = where
end

function Services.SparkDone(spark)
  Services.pools:Recycle(spark)
end

return Services
