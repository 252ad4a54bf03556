-- The game's ads: the rewarded video the lobby offers while one is ready, and the interstitial
-- after a round, under which the music pauses. The interstitial's close comes back through
-- barPanel.back_lobby; a show that fails says nothing, so a wait that runs out counts as one.
local Services = require("game.Services")

local Ads = {}

-- Longer than any interstitial stays up.
Ads.CloseTimeoutSeconds = 5

local function adverts()
  local game = host.Game.I
  return game and game.advertSystem
end

local function setLobbyCall(index)
  local game = host.Game.I
  if game and game.luaSystem then game.luaSystem.whereCallIndex = index end
end

function Ads.VideoReady()
  local system = adverts()
  return system ~= nil and system:AwardReady()
end

function Ads.PlayVideo()
  local system = adverts()
  if not system or not system:AwardReady() then return end
  print("ad: a rewarded video plays")
  system:AwardPlay()
end

-- Shows the interstitial when one is ready and calls done once it is over, or at once without one.
function Ads.Interstitial(done)
  local system = adverts()
  if not system or not system:InsertAwardReady() then
    print("ad: no interstitial ready")
    done()
    return
  end
  Ads.waiting = { since = host.Time.time, done = done }
  Services.PauseMusic()
  setLobbyCall(1)
  print("ad: the interstitial shows, the music pauses")
  system:InsertAwardPlay()
end

local function over(line)
  local waiting = Ads.waiting
  if not waiting then return end
  Ads.waiting = nil
  setLobbyCall(0)
  Services.RecoverMusic()
  print(line)
  waiting.done()
end

-- barPanel.back_lobby: the interstitial has closed.
function Ads.Closed()
  over("ad: the interstitial closed, the music resumes")
end

function Ads.Update()
  if Ads.waiting and host.Time.time - Ads.waiting.since > Ads.CloseTimeoutSeconds then
    over("ad: the interstitial did not show, the music resumes")
  end
end

return Ads
