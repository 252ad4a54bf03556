-- The game's rules over the sample's own level tables.
local Test = host.Test

local function sampleRules()
  local Rules = require("game.Rules")
  return Rules.new(require("game.LevelTables").Load()), Rules
end

return {
  ["every level of the map has bets and a round layout"] = function()
    local rules = sampleRules()
    local LevelTables = require("game.LevelTables")
    local map = rules:LevelMap({})
    Test.assertEqual(#map, 5, "levels on the map")
    for _, entry in ipairs(map) do
      Test.assertTrue(#rules:BetOptions(entry.id) > 0, "bets of level " .. entry.id)
      Test.assertTrue(#LevelTables.CoinsOf(entry.id) >= 2, "coins of level " .. entry.id)
    end
    Test.assertEqual(table.concat(rules:BetOptions(1), ","), "10,20,50", "bets of level 1")
    Test.assertEqual(LevelTables.CoinsOf(1)[2][1], 2, "x of the second coin of level 1")
  end,

  ["a bet is placed only from the level's options and the balance"] = function()
    local rules = sampleRules()
    local cases = {
      { level = 1, bet = 20, coins = 100, refused = nil },
      { level = 1, bet = 50, coins = 50, refused = nil },
      { level = 1, bet = 50, coins = 49, refused = "a bet of 50 needs more than 49 coins" },
      { level = 1, bet = 30, coins = 100, refused = "level 1 takes no bet of 30" },
      { level = 2, bet = 10, coins = 100, refused = "level 2 takes no bet of 10" },
    }
    for _, case in ipairs(cases) do
      Test.assertEqual(rules:BetRefusal(case.level, case.bet, case.coins), case.refused,
        "bet " .. case.bet .. " on level " .. case.level .. " with " .. case.coins)
    end
  end,

  ["a win pays by the bet and a loss keeps the stake"] = function()
    local _, Rules = sampleRules()
    Test.assertEqual(Rules.Payout(20, true), 40, "a win of 20")
    Test.assertEqual(Rules.Payout(50, true), 100, "a win of 50")
    Test.assertEqual(Rules.Payout(20, false), 0, "a loss of 20")
  end,

  ["experience raises the level by the table and sends its coins"] = function()
    local rules = sampleRules()
    local cases = {
      { from = { 1, 0 }, gained = 29, to = { 1, 29 }, sent = 0 },
      { from = { 1, 0 }, gained = 30, to = { 2, 0 }, sent = 100 },
      { from = { 1, 20 }, gained = 100, to = { 3, 30 }, sent = 300 },
      { from = { 5, 470 }, gained = 50, to = { 5, 520 }, sent = 0 },
    }
    for _, case in ipairs(cases) do
      local level, experience, sent = rules:AddExperience(case.from[1], case.from[2], case.gained)
      local label = case.gained .. " from level " .. case.from[1] .. " with " .. case.from[2]
      Test.assertEqual(level, case.to[1], "level after " .. label)
      Test.assertEqual(experience, case.to[2], "experience after " .. label)
      Test.assertEqual(sent, case.sent, "coins sent after " .. label)
    end
  end,

  ["a level opens once the one before it is won"] = function()
    local rules = sampleRules()
    Test.assertTrue(rules:IsOpen(1, {}), "level 1 at the start")
    Test.assertTrue(not rules:IsOpen(2, {}), "level 2 at the start")
    Test.assertTrue(rules:IsOpen(2, { [1] = true }), "level 2 after level 1 is won")
    Test.assertTrue(not rules:IsOpen(3, { [1] = true }), "level 3 after level 1 is won")
    Test.assertTrue(not rules:IsOpen(6, { [5] = true }), "a level off the map")
  end,
}
