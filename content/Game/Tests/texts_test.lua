-- The language tables: every message in all three languages, with the same blanks to fill.
local Test = host.Test

local function blanks(message)
  local found = {}
  for blank in message:gmatch("%%[ds]") do
    found[#found + 1] = blank
  end
  return table.concat(found)
end

return {
  ["every message reads in all three languages with the blanks of the English one"] = function()
    local Texts = require("game.Texts")
    local english = {}
    Texts.Use("en")
    for name in pairs(Texts.Ids) do
      english[name] = Texts.Get(name)
    end
    for _, language in ipairs(Texts.Languages) do
      Texts.Use(language)
      Test.assertEqual(Texts.language, language, "the language in use")
      for name in pairs(Texts.Ids) do
        local message = Texts.Get(name)
        Test.assertTrue(message ~= "", name .. " in " .. language)
        Test.assertEqual(blanks(message), blanks(english[name]), "the blanks of " .. name .. " in " .. language)
      end
    end
  end,

  ["the tables hold no message the game has no name for"] = function()
    local Texts = require("game.Texts")
    local named = {}
    for _, id in pairs(Texts.Ids) do
      Test.assertTrue(not named[id], "id " .. id .. " named twice")
      named[id] = true
    end
    for _, assetName in ipairs({ "LanguageList", "LanguageListHant" }) do
      local asset = host.Resources.Load(assetName, "DataAsset")
      ---@cast asset host.LanguageList?
      for _, row in ipairs(assert(asset).list) do
        Test.assertTrue(named[row.ID], "row " .. row.ID .. " of " .. assetName .. " has a name")
      end
    end
  end,

  ["the languages differ where they should and fill their blanks"] = function()
    local Texts = require("game.Texts")
    local cases = {
      { language = "en", name = "coins", args = { 120 }, text = "Coins: 120" },
      { language = "zh-Hans", name = "mapLevel", args = { 3 }, text = "第3关" },
      { language = "zh-Hant", name = "mapLevel", args = { 3 }, text = "第3關" },
      { language = "zh-Hant", name = "languageName", args = {}, text = "繁體中文" },
      { language = "fr", name = "title", args = {}, text = "Coin Quest" },
    }
    for _, case in ipairs(cases) do
      Texts.Use(case.language)
      Test.assertEqual(Texts.Get(case.name, table.unpack(case.args)), case.text, case.name .. " in " .. case.language)
    end
  end,

  ["the device's language is the first one and the settings cycle through all three"] = function()
    local Texts = require("game.Texts")
    Test.assertEqual(Texts.DeviceLanguage(0), "zh-Hans", "language id 0")
    Test.assertEqual(Texts.DeviceLanguage(1), "zh-Hant", "language id 1")
    Test.assertEqual(Texts.DeviceLanguage(2), "en", "language id 2")
    Test.assertEqual(Texts.Next("zh-Hans"), "zh-Hant", "after Simplified")
    Test.assertEqual(Texts.Next("zh-Hant"), "en", "after Traditional")
    Test.assertEqual(Texts.Next("en"), "zh-Hans", "after English")
    Test.assertEqual(require("game.Flow").progress.language, "en", "a run with --language en")
  end,
}
