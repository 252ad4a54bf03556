-- A button of the UI templates: a touch released on it runs what its screen gave it to do. A
-- disabled button takes the touch and does nothing.
local Button = {}
Button.__index = Button

function Button.new()
  return setmetatable({ enabled = true }, Button)
end

function Button:OnPointerClick()
  if self.enabled and self.onClick then self.onClick() end
end

return Button
