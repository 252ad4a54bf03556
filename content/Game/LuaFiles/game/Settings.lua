-- The settings: the music and sound switches and the language, each applied at once.
local Ui = require("game.Ui")
local Texts = require("game.Texts")

local Settings = {}

-- actions: music(), sound(), language(), close(); each switches and the panel shows the result.
function Settings.Show(actions)
  Settings.Close()
  local view = Ui.Make("UI/Settings", Ui.Layer("PopUp"))
  Settings.view = view
  Ui.OnClick(view, "Music", actions.music)
  Ui.OnClick(view, "Sound", actions.sound)
  Ui.OnClick(view, "Language", actions.language)
  Ui.OnClick(view, "Close", actions.close)
end

function Settings.Refresh(musicOn, soundOn)
  local view = Settings.view
  if not view then return end
  local function onOff(on) return Texts.Get(on and "on" or "off") end
  Ui.SetText(view, "Title", Texts.Get("settings"))
  Ui.SetText(view, "Music/Label", Texts.Get("music", onOff(musicOn)))
  Ui.SetText(view, "Sound/Label", Texts.Get("sound", onOff(soundOn)))
  Ui.SetText(view, "Language/Label", Texts.Get("language", Texts.Get("languageName")))
  Ui.SetText(view, "Close/Label", Texts.Get("close"))
end

function Settings.Close()
  Ui.Close(Settings.view)
  Settings.view = nil
end

return Settings
