-- The first tutorial step: a spotlight on the play button. The mask lets touches through only
-- inside the button, so a touch anywhere else lands on the mask itself.
local Tutorial = {}
Tutorial.__index = Tutorial

function Tutorial.new(button)
  return setmetatable({ button = button }, Tutorial)
end

function Tutorial:Start()
  host.GuideCircleController.Of(self.gameObject):ChangeTarget(self.button.transform)
  print("tutorial: touch the " .. self.button.name)
end

function Tutorial:OnPointerClick()
  print("tutorial: that is not the " .. self.button.name)
end

function Tutorial:Done()
  self.gameObject:SetActive(false)
  print("tutorial: done, the spotlight is off")
end

return Tutorial
