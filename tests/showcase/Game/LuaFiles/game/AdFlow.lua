-- The sample game's ads, one after another: the start interstitial as soon as it is ready, then
-- a rewarded video that grants coins, then the ordinary interstitial, whose close returns to the
-- lobby. A unit that does not fill keeps its step waiting; the game goes on meanwhile.
local Wallet = require("game.Wallet")

local AdFlow = { step = "start interstitial", rewarded = false }
local RewardCoins = 50

-- ad.playVideoSuccess: the user watched the rewarded video to its reward.
function AdFlow.reward()
  Wallet.coins = Wallet.coins + RewardCoins
  AdFlow.rewarded = true
  print("ad: the rewarded video grants " .. RewardCoins .. " coins")
end

function AdFlow.update()
  local game = host.Game.I
  local adverts = game and game.advertSystem
  -- Until the root and its ad system are up there is nothing to show.
  if not game or not adverts then
    return
  end
  if AdFlow.step == "start interstitial" and adverts:InsertReady() then
    AdFlow.step = "start interstitial showing"
    adverts:InsertPlay()
  elseif AdFlow.step == "start interstitial showing" and game.IsPlayInserSuccess then
    game.IsPlayInserSuccess = false
    print("ad: the start interstitial is over")
    AdFlow.step = "rewarded video"
  elseif AdFlow.step == "rewarded video" and adverts:AwardReady() then
    AdFlow.step = "rewarded video showing"
    adverts:AwardPlay()
  elseif AdFlow.step == "rewarded video showing" and AdFlow.rewarded and adverts:InsertAwardReady() then
    AdFlow.step = "done"
    -- The lobby is where the ordinary interstitial's close leads.
    local luaSystem = game.luaSystem
    if luaSystem then
      luaSystem.whereCallIndex = 1
    end
    adverts:InsertAwardPlay()
  end
end

return AdFlow
