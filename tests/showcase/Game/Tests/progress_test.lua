-- The player's progress: a round's stake and settlement, and what is kept in the data folder.
local Test = host.Test

local function loaded()
  local save = assert(host.SaveSystem.Find(), "a SaveSystem on the root")
  save:Load()
  local Progress = require("game.Progress")
  return Progress.Load(save.SaveMap), save, Progress
end

local function sampleRules()
  local Rules = require("game.Rules")
  return Rules.new(require("game.LevelTables").Load())
end

local function progressFile()
  return host.Application.persistentDataPath .. "/" .. require("game.Progress").FileName
end

return {
  ["a fresh data folder starts a new game"] = function()
    local progress = loaded()
    Test.assertEqual(progress.coins, 200, "coins")
    Test.assertEqual(progress.level, 1, "level")
    Test.assertEqual(next(progress.won), nil, "levels won")
    Test.assertEqual(progress.tutorialDone, false, "tutorial done")
    Test.assertTrue(progress:MusicOn() and progress:SoundOn(), "both switches on")
  end,

  ["a won round pays, levels up, sends coins and opens the next level"] = function()
    local progress = loaded()
    local rules = sampleRules()
    Test.assertEqual(progress:Stake(rules, 2, 20), "level 2 is locked", "a bet on a locked level")
    Test.assertEqual(progress:Stake(rules, 1, 50), nil, "a bet of 50 on level 1")
    Test.assertEqual(progress.coins, 150, "coins once staked")
    progress:Settle(rules, 1, 50, true)
    Test.assertEqual(progress.coins, 150 + 100 + 100, "coins after the win and the level-up")
    Test.assertEqual(progress.level, 2, "level after 50 experience")
    Test.assertEqual(progress.experience, 20, "experience left over")
    Test.assertTrue(rules:IsOpen(2, progress.won), "level 2 opens")
  end,

  ["a lost round keeps the stake and changes nothing else"] = function()
    local progress = loaded()
    local rules = sampleRules()
    Test.assertEqual(progress:Stake(rules, 1, 20), nil, "a bet of 20")
    progress:Settle(rules, 1, 20, false)
    Test.assertEqual(progress.coins, 180, "coins after the loss")
    Test.assertEqual(progress.experience, 0, "experience after the loss")
    Test.assertTrue(not rules:IsOpen(2, progress.won), "level 2 stays locked")
  end,

  ["the progress and the switches read back as they were saved"] = function()
    local progress, save, Progress = loaded()
    progress.coins, progress.level, progress.experience = 345, 3, 12.5
    progress.won = { [1] = true, [2] = true }
    progress.tutorialDone, progress.language = true, "English"
    progress:SetMusic(false)
    progress:Save(save)

    save:Load()
    local kept = Progress.Load(save.SaveMap)
    Test.assertEqual(kept:Text(), progress:Text(), "the kept progress")
    Test.assertEqual(kept.won[2], true, "level 2 won")
    Test.assertEqual(kept:MusicOn(), false, "music")
    Test.assertEqual(kept:SoundOn(), true, "sound")
  end,

  ["a broken progress file starts a new game with one warning"] = function()
    local broken = {
      "coins=lots\n",
      "not a line of progress",
      "coins=10\nlevel=1\n",
    }
    for _, text in ipairs(broken) do
      local file = assert(io.open(progressFile(), "w"))
      file:write(text)
      file:close()
      local progress = loaded()
      Test.assertEqual(progress.coins, 200, "coins after reading " .. string.format("%q", text))
    end
    local warnings = 0
    for _, line in ipairs(Test.logLines()) do
      if line:find("progress: the kept progress cannot be read", 1, true) then warnings = warnings + 1 end
    end
    Test.assertEqual(warnings, #broken, "one warning for each broken file")
  end,
}
