-- The game from screen to screen: the lobby, a level's bet choice, the round, its result and the
-- interstitial back to the lobby, with the settings beside the lobby. It owns the player's
-- progress and keeps it after every change.
local Services = require("game.Services")
local Progress = require("game.Progress")
local Rules = require("game.Rules")
local LevelTables = require("game.LevelTables")
local Texts = require("game.Texts")
local Lobby = require("game.Lobby")
local BetChoice = require("game.BetChoice")
local Round = require("game.Round")
local Result = require("game.Result")
local Settings = require("game.Settings")
local Tips = require("game.Tips")
local Tutorial = require("game.Tutorial")
local Ads = require("game.Ads")

local Flow = {}

function Flow.Start()
  Services.Start()
  Flow.rules = Rules.new(LevelTables.Load())
  Flow.progress = Progress.Load(Services.record)
  if Flow.progress.language == "" then
    Flow.progress.language = Texts.DeviceLanguage(Services.language.languageId)
  end
  Texts.Use(Flow.progress.language)
  print("flow: the game speaks " .. Texts.language)
  Flow.ShowLobby()
end

function Flow.Keep()
  Flow.progress:Save(Services.save)
end

function Flow.ShowLobby()
  Lobby.Show(Flow)
  Tutorial.Point(Flow.progress, 1, Lobby.LevelButton(1))
end

function Flow.OpenLevel(level)
  if not Flow.rules:IsOpen(level, Flow.progress.won) then
    print("map: level " .. level .. " is locked")
    return
  end
  print("map: level " .. level .. " opens")
  Tutorial.Passed(Flow.progress, 1)
  BetChoice.Show(Flow, level, function(bet) return Flow.PlaceBet(level, bet) end, function()
    BetChoice.Close()
    print("bet: back to the lobby")
  end)
  Tutorial.Point(Flow.progress, 2, BetChoice.Bets())
end

-- Stakes the bet and starts the round; answers why not when the bet is refused.
function Flow.PlaceBet(level, bet)
  local refusal = Flow.progress:Stake(Flow.rules, level, bet)
  if refusal then
    print("bet: refused, " .. refusal)
    return refusal
  end
  print("bet: " .. bet .. " staked on level " .. level .. ", " .. Flow.progress.coins .. " coins left")
  Tutorial.Passed(Flow.progress, 2)
  BetChoice.Close()
  Lobby.Close()
  local firstVisit = not Flow.progress.visited[level]
  Flow.progress.visited[level] = true
  Flow.Keep()
  Round.Start(level, function(won) Flow.EndRound(level, bet, won) end)
  if firstVisit then Tips.Explain(Texts.Get("rules")) end
end

function Flow.EndRound(level, bet, won)
  local levelBefore = Flow.progress.level
  local coinsBefore = Flow.progress.coins
  Flow.progress:Settle(Flow.rules, level, bet, won)
  Flow.Keep()
  Services.PlaySound(won and "win" or "lose")
  local paid = Rules.Payout(bet, won)
  local outcome = { won = won, bet = bet, paid = paid, experience = won and Rules.WinExperience(bet) or 0 }
  if Flow.progress.level > levelBefore then
    outcome.levelUp = Flow.progress.coins - coinsBefore - paid
    print("flow: level " .. Flow.progress.level .. " reached, " .. outcome.levelUp .. " coins sent")
  end
  print("result: " .. (won and ("won " .. paid .. " coins") or ("lost the stake of " .. bet))
    .. ", " .. Flow.progress.coins .. " coins")
  Result.Show(outcome, Flow.AfterResult)
end

function Flow.AfterResult()
  Result.Close()
  Round.Close()
  Ads.Interstitial(Flow.ShowLobby)
end

function Flow.PlayVideo()
  Ads.PlayVideo()
end

-- ad.playVideoSuccess: the video was watched to its reward.
function Flow.GrantVideoCoins()
  Flow.progress.coins = Flow.progress.coins + Rules.VideoCoins
  Flow.Keep()
  print("ad: the video grants " .. Rules.VideoCoins .. " coins, " .. Flow.progress.coins .. " coins")
  Lobby.Refresh(Flow)
end

local function refreshSettings()
  Settings.Refresh(Flow.progress:MusicOn(), Flow.progress:SoundOn())
end

function Flow.OpenSettings()
  Settings.Show({
    music = function()
      Flow.progress:SetMusic(not Flow.progress:MusicOn())
      Services.ApplyMusic()
      Flow.Keep()
      print("settings: music " .. (Flow.progress:MusicOn() and "on" or "off"))
      refreshSettings()
    end,
    sound = function()
      Flow.progress:SetSound(not Flow.progress:SoundOn())
      Flow.Keep()
      print("settings: sound " .. (Flow.progress:SoundOn() and "on" or "off"))
      refreshSettings()
    end,
    language = function()
      Flow.progress.language = Texts.Next(Texts.language)
      Texts.Use(Flow.progress.language)
      Flow.Keep()
      print("settings: language " .. Texts.language)
      refreshSettings()
      Lobby.Refresh(Flow)
    end,
    close = function()
      Settings.Close()
      print("settings: closed")
    end,
  })
  refreshSettings()
  print("settings: open")
end

function Flow.Update()
  Ads.Update()
  local ready = Ads.VideoReady()
  if Lobby.view and ready ~= Lobby.videoReady then
    Lobby.ShowVideo(ready)
    print("lobby: the video button is " .. (ready and "enabled" or "disabled"))
  end
end

return Flow
