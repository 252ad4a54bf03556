-- The lobby's level map: one button per level of the level data, in a winding path down the
-- screen; a locked level is dimmed and says so when tapped.
local Ui = require("game.Ui")
local Texts = require("game.Texts")

local LevelMap = {}

local Top, Step, Swing = 560, 250, 180

-- Makes the buttons under parent; tapping one asks open(id). Returns the buttons by level id.
function LevelMap.Build(parent, map, open)
  local buttons = {}
  for index, entry in ipairs(map) do
    local button = Ui.Make("UI/Button", parent)
    button.name = "Level" .. entry.id
    Ui.Place(button, index % 2 == 1 and -Swing or Swing, Top - (index - 1) * Step)
    Ui.OnClick(button, nil, function() open(entry.id) end)
    Ui.Dim(button, not entry.open)
    buttons[entry.id] = { object = button, open = entry.open }
  end
  return buttons
end

function LevelMap.Label(buttons)
  for id, button in pairs(buttons) do
    Ui.SetText(button.object, "Label", Texts.Get(button.open and "mapLevel" or "locked", id))
  end
end

return LevelMap
