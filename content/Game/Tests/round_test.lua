-- A round on the board: the hero's steps, the coins it takes and how the round ends.
local Test = host.Test

local Steps = { U = { 0, 1 }, D = { 0, -1 }, L = { -1, 0 }, R = { 1, 0 } }

-- Plays the steps on the level and answers how the round ended (nil: not yet) and the moves left.
local function play(level, steps)
  local Round = require("game.Round")
  local ended
  Round.Start(level, function(won) ended = won end)
  for step in steps:gmatch("%a") do
    Round.Move(Steps[step][1], Steps[step][2])
    Test.waitUntil(function() return not Round.moving end, 30)
  end
  local movesLeft = Round.movesLeft
  Round.Close()
  return ended, movesLeft
end

return {
  ["the steps decide the round"] = function()
    Test.waitUntil(function() return require("game.Lobby").view ~= nil end)
    local cases = {
      { level = 1, steps = "RRR", ended = true, movesLeft = 2, why = "straight onto both coins" },
      { level = 1, steps = "UUDDU", ended = false, movesLeft = 0, why = "five steps beside the coins" },
      { level = 1, steps = "LRRR", ended = true, movesLeft = 2, why = "a step off the board is no move" },
      { level = 1, steps = "RR", ended = nil, movesLeft = 3, why = "a coin still on the board" },
      { level = 2, steps = "RRRUU", ended = true, movesLeft = 2, why = "level 2's three coins" },
      { level = 1, steps = "UUDDUR", ended = false, movesLeft = 0, why = "no step after the end" },
    }
    for _, case in ipairs(cases) do
      local ended, movesLeft = play(case.level, case.steps)
      Test.assertEqual(ended, case.ended, case.why .. ": the outcome")
      Test.assertEqual(movesLeft, case.movesLeft, case.why .. ": the moves left")
    end
  end,

  ["a won round pays and shows the rules tip on the first visit only"] = function()
    local Flow = require("game.Flow")
    local Tips = require("game.Tips")
    Test.waitUntil(function() return require("game.Lobby").view ~= nil end)
    Flow.progress.tutorialDone = true
    local Ui = require("game.Ui")
    Ui.Child(Ui.Layer("Guide"), "Circle"):SetActive(false)
    Flow.PlaceBet(1, 50)
    Test.assertTrue(Tips.Showing(), "the tip over the first round")
    Test.tap(assert(Tips.panel).gameObject)
    Test.assertTrue(not Tips.Showing(), "put away by a tap")
    local Round = require("game.Round")
    for _ = 1, 3 do
      Round.Move(1, 0)
      Test.waitUntil(function() return not Round.moving end, 30)
    end
    Test.assertEqual(Flow.progress.coins, 350, "200 less the stake of 50, twice 50 and the 100 of level 2")
    Test.assertTrue(Test.logged("flow: level 2 reached, 100 coins sent"), "50 experience reach level 2")
    Flow.AfterResult()
    Test.waitUntil(function() return require("game.Lobby").view ~= nil end, 300)
    Test.assertTrue(Test.logged("lobby: 350 coins, level 2, 20 exp"), "the lobby after the round")
    Flow.PlaceBet(1, 50)
    Test.assertTrue(not Tips.Showing(), "no tip on the second visit")
  end,
}
