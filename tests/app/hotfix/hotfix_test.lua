-- The game's hot fix, run as LuaSystem.HotReload runs it, over module texts changed on disk as an
-- update or a person at an editor changes them.
local Test = host.Test

local LuaFiles = host.Application.dataPath .. "/Game/LuaFiles/"

local function read(module)
  local file = assert(io.open(LuaFiles .. module, "rb"))
  local text = file:read("a")
  file:close()
  return text
end

local function write(module, text)
  local file = assert(io.open(LuaFiles .. module, "wb"))
  file:write(text)
  file:close()
end

return {
  ["the hot fix raises the payout of the rules in play"] = function()
    local Rules = require("game.Rules")
    local rules = Rules.new(require("game.LevelTables").Load())
    Test.assertEqual(Rules.Payout(20, true), 40, "a win of 20 before the fix")
    local fixed, changes = read("game/Rules.lua"):gsub("\nRules%.PayoutFactor = 2\n", "\nRules.PayoutFactor = 3\n")
    Test.assertEqual(changes, 1, "lines setting the payout factor to 2")
    write("game/Rules.lua", fixed)

    host.LuaSystem.HotReload()

    Test.assertTrue(require("game.Rules") == Rules, "the module table in play is kept")
    Test.assertEqual(Rules.Payout(20, true), 60, "a win of 20 after the fix")
    Test.assertEqual(Rules.Payout(20, false), 0, "a loss of 20 after the fix")
    Test.assertEqual(table.concat(rules:BetOptions(1), ","), "10,20,50", "the bets of the rules made before the fix")
  end,

  ["a reloaded module takes its rules from the new text and keeps the game's state"] = function()
    write("game/HotfixProbe.lua", [[
local Probe = { Limit = 1, Name = "old", count = 0 }
Probe.__index = Probe
function Probe.describe() return "old code" end
return Probe
]])
    local Probe = require("game.HotfixProbe")
    local instance = setmetatable({}, Probe)
    Probe.count = 5
    write("game/HotfixProbe.lua", [[
local Probe = { Limit = 2, count = 0, added = "new field" }
Probe.__index = Probe
function Probe.describe() return "new code, limit " .. Probe.Limit .. ", count " .. Probe.count end
return Probe
]])

    host.LuaSystem.HotReload()

    Test.assertTrue(require("game.HotfixProbe") == Probe, "the module table in play is kept")
    Test.assertEqual(Probe.count, 5, "the state the game changed")
    Test.assertEqual(Probe.Limit, 2, "a rule the new text changed")
    Test.assertEqual(Probe.Name, "old", "a rule the new text no longer sets")
    Test.assertEqual(Probe.added, "new field", "a field only the new text has")
    Test.assertEqual(instance.describe(), "new code, limit 2, count 5", "an instance made before the reload")
  end,
}
