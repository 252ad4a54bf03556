-- Walks through the host API once the level has played for a while: the root's constants,
-- vectors moving a transform, a task that waits in each of the three ways, and in the
-- development environment the level editor saving a level and the game loading it back; last a
-- tween sequence that lifts the object and sets it down again, with a call at the top.
local Tasks = require("game.Tasks")
local Wallet = require("game.Wallet")

local Showcase = {}
Showcase.__index = Showcase

local EditedLevel = 1
local EditedLevelText = '{"level": 1, "coins": [[0, 0], [2, 0]]}'

function Showcase.new(startAfter)
  return setmetatable({ startAfter = startAfter }, Showcase)
end

function Showcase:Start()
  Tasks.start(self.this, function() self:Run() end)
end

function Showcase:Run()
  coroutine.yield(host.WaitForSeconds.new(self.startAfter))
  print("showcase: systems are found by the suffix " .. host.Game.SystemSuffix)

  local step = host.Vector3.new(0.5, 0.25, 0)
  for _ = 1, 4 do
    self.transform.position = self.transform.position + step * 2
    coroutine.yield()
  end
  print("showcase: moved to " .. tostring(self.transform.position))

  coroutine.yield(host.WaitUntil.new(function() return Wallet.coins > 0 end))
  coroutine.yield(host.WaitForEndOfFrame.new())
  print("showcase: " .. Wallet.coins .. " coins at the end of frame " .. host.Time.frameCount)

  if host.Differences.Ediotr() then
    host.IOHelpLua.CreateLevelDatas(EditedLevel, EditedLevelText)
    print("showcase: level " .. EditedLevel .. " reads back " .. host.Factorys.LoadLuaDatas(EditedLevel))
  end

  local rest = self.transform.localPosition
  local done = false
  host.Tweening.Sequence()
    :Append(self.transform:TweenLocalMove(rest + host.Vector3.new(0, 1, 0), 0.25):SetEase(host.Ease.OutQuad))
    :AppendCallback(function() print("showcase: the sequence lifted it to " .. tostring(self.transform.localPosition)) end)
    :Append(self.transform:TweenLocalMove(rest, 0.25):SetEase(host.Ease.InQuad))
    :OnComplete(function() done = true end)
  coroutine.yield(host.WaitUntil.new(function() return done end))
  print("showcase: the sequence set it down at " .. tostring(self.transform.localPosition) ..
    ", the coin bobs in " .. host.Tweening.PlayingCount() .. " playing tween")
end

return Showcase
