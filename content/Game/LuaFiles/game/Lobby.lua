-- The lobby: the coin balance, the player's level and experience, the level map, the rewarded
-- video and the settings.
local Ui = require("game.Ui")
local Texts = require("game.Texts")
local LevelMap = require("game.LevelMap")
local Rules = require("game.Rules")

local Lobby = {}

local BarWidth = 440

function Lobby.Show(flow)
  Lobby.Close()
  local view = Ui.Make("UI/Lobby", Ui.Layer("Default"))
  Lobby.view = view
  local map = flow.rules:LevelMap(flow.progress.won)
  Lobby.levels = LevelMap.Build(Ui.Child(view, "Map"), map, flow.OpenLevel)
  Lobby.video = Ui.Child(view, "Video")
  Ui.OnClick(Lobby.video, nil, flow.PlayVideo)
  Ui.OnClick(view, "Settings", flow.OpenSettings)
  Lobby.videoReady = nil
  Lobby.Refresh(flow)
  print("lobby: " .. #map .. " levels on the map")
  local progress = flow.progress
  print(string.format("lobby: %d coins, level %d, %g exp", progress.coins, progress.level, progress.experience))
end

-- Writes every text again, as after a change of language or balance.
function Lobby.Refresh(flow)
  local view = Lobby.view
  if not view then return end
  local progress = flow.progress
  local needed = flow.rules:NeededExperience(progress.level)
  Ui.SetText(view, "Title", Texts.Get("title"))
  Ui.SetText(view, "Coins", Texts.Get("coins", progress.coins))
  Ui.SetText(view, "Level", Texts.Get("playerLevel", progress.level))
  Ui.SetText(view, "ExpBar/Value", Texts.Get("experience", progress.experience, needed))
  local fill = assert(Ui.Child(view, "ExpBar/Fill").transform:GetRect())
  fill.sizeDelta = host.Vector2.new(BarWidth * math.min(progress.experience / needed, 1), 0)
  Ui.SetText(view, "Settings/Label", Texts.Get("settings"))
  LevelMap.Label(Lobby.levels)
  Lobby.ShowVideo(Lobby.videoReady == true)
end

-- The video button is live only while a video is ready to play.
function Lobby.ShowVideo(ready)
  if not Lobby.video then return end
  Lobby.videoReady = ready
  Ui.SetEnabled(Lobby.video, ready)
  Ui.SetText(Lobby.video, "Label", ready and Texts.Get("video", Rules.VideoCoins) or Texts.Get("videoWaiting"))
end

function Lobby.LevelButton(id)
  return Lobby.levels[id].object
end

function Lobby.Close()
  Ui.Close(Lobby.view)
  Lobby.view, Lobby.video, Lobby.levels = nil, nil, {}
end

return Lobby
