-- A tutorial mask: a touch that lands on it missed the target.
local TutorialMask = {}
TutorialMask.__index = TutorialMask

function TutorialMask.new()
  return setmetatable({}, TutorialMask)
end

function TutorialMask:OnPointerClick()
  print("tutorial: that is not the target")
end

return TutorialMask
