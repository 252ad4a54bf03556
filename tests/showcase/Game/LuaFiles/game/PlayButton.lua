-- The play button: pressing it finishes the tutorial step that points at it.
local Tutorial = require("game.Tutorial")

local PlayButton = {}
PlayButton.__index = PlayButton

function PlayButton.new()
  return setmetatable({}, PlayButton)
end

function PlayButton:OnPointerClick()
  print("play: the button is pressed")
  if Tutorial.ins and Tutorial.ins.gameObject.activeSelf then Tutorial.ins:Done() end
end

return PlayButton
