-- The lobby, the bet choice and the tutorial through the UI, as a player's taps reach them.
local Test = host.Test
local Ui = require("game.Ui")

local function lobby()
  local Lobby = require("game.Lobby")
  Test.waitUntil(function() return Lobby.view ~= nil end)
  return Lobby, require("game.Flow")
end

-- Past the tutorial, so that no mask is in the way.
local function lobbyAfterTutorial()
  local Lobby, Flow = lobby()
  Flow.progress.tutorialDone = true
  for _, mask in ipairs({ "Circle", "Rect" }) do
    Ui.Child(Ui.Layer("Guide"), mask):SetActive(false)
  end
  return Lobby, Flow
end

return {
  ["a locked level stays shut and a won level opens the next"] = function()
    local Lobby, Flow = lobbyAfterTutorial()
    Test.tap(Lobby.LevelButton(2))
    Test.assertTrue(Test.logged("map: level 2 is locked"), "level 2 before level 1 is won")
    Test.assertEqual(require("game.BetChoice").view, nil, "no bet choice for a locked level")
    Flow.progress.won[1] = true
    Flow.ShowLobby()
    Test.tap(Lobby.LevelButton(2))
    Test.assertTrue(Test.logged("bet: level 2 takes 20, 50, 100"), "level 2 once level 1 is won")
    Test.tap(Lobby.LevelButton(3))
    Test.assertTrue(not Test.logged("map: level 3"), "the bet choice covers the map")
  end,

  ["a bet above the balance is refused and one within it staked"] = function()
    local _, Flow = lobbyAfterTutorial()
    local BetChoice = require("game.BetChoice")
    Flow.progress.coins = 30
    Flow.OpenLevel(1)
    local bets = BetChoice.Bets()
    Test.tap(assert(bets:FindChild("Bet50")))
    Test.assertTrue(Test.logged("bet: refused, a bet of 50 needs more than 30 coins"), "the refusal")
    Test.assertEqual(Flow.progress.coins, 30, "the balance after a refusal")
    local message = assert(assert(BetChoice.view):FindChild("Message")):GetComponent("Text")
    Test.assertEqual(assert(message).text, "Not enough coins", "the message shown")
    Test.tap(assert(bets:FindChild("Bet20")))
    Test.assertEqual(Flow.progress.coins, 10, "the balance after a stake of 20")
    Test.assertTrue(Test.logged("round: level 1, 5 moves for 2 coins"), "the round starts")
  end,

  ["the tutorial's masks let only their targets be touched and it is done for good"] = function()
    local Lobby, Flow = lobby()
    Test.tap(Lobby.LevelButton(2))
    Test.assertTrue(Test.logged("tutorial: that is not the target"), "a tap beside the circle")
    Test.assertTrue(not Test.logged("map: level 2"), "the locked level never heard it")
    Test.tap(Lobby.LevelButton(1))
    Test.assertTrue(Test.logged("tutorial: step 2, touch the Bets"), "the rectangle over the bets")
    Test.tap(Ui.Child(assert(require("game.BetChoice").view), "Back"))
    Test.assertTrue(not Test.logged("bet: back to the lobby"), "the back button is under the mask")
    Test.tap(assert(require("game.BetChoice").Bets():FindChild("Bet10")))
    Test.assertTrue(Test.logged("tutorial: done"), "the tutorial is done")
    Test.assertTrue(Flow.progress.tutorialDone, "and kept as done")
    Flow.ShowLobby()
    Test.assertTrue(not Ui.Child(Ui.Layer("Guide"), "Circle").activeSelf, "no mask over the lobby once done")
  end,
}
