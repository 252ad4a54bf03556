-- The first-run tutorial, two steps: the circle mask over the lobby's first level, then the
-- rectangle mask over the bet choice. Each mask lets touches through only on its target; a touch
-- anywhere else lands on the mask. Once both steps are done it never shows again.
local Ui = require("game.Ui")
local Texts = require("game.Texts")

local Tutorial = {}

local Steps = {
  { mask = "Circle", hint = "tutorialLevel",
    controllerOf = function(mask) return host.GuideCircleController.Of(mask) end },
  { mask = "Rect", hint = "tutorialBet",
    controllerOf = function(mask) return host.GuideRectController.Of(mask) end },
}

local function maskOf(step)
  return Ui.Child(Ui.Layer("Guide"), Steps[step].mask)
end

-- Shows the step's mask over the target, unless the tutorial is done or past that step.
function Tutorial.Point(progress, step, target)
  if progress.tutorialDone or (Tutorial.step or 1) ~= step then return end
  Tutorial.step = step
  local mask = maskOf(step)
  mask:SetActive(true)
  local rect = assert(target.transform:GetRect(), "tutorial: the target is not on a canvas")
  local controller = assert(Steps[step].controllerOf(mask), "tutorial: no controller on the " .. mask.name .. " mask")
  controller:ChangeTarget(rect)
  Ui.SetText(mask, "Hint", Texts.Get(Steps[step].hint))
  print("tutorial: step " .. step .. ", touch the " .. target.name)
end

-- The target of the step was touched: on to the next step, or done after the last.
function Tutorial.Passed(progress, step)
  if progress.tutorialDone or Tutorial.step ~= step then return end
  maskOf(step):SetActive(false)
  Tutorial.step = step + 1
  if step == #Steps then
    progress.tutorialDone = true
    print("tutorial: done")
  end
end

return Tutorial
