-- Every text the game shows, from the language tables: LanguageList holds each message in English
-- and in Simplified Chinese, LanguageListHant the same messages with Traditional Chinese in its
-- Chinese column. Messages are looked up by name; the names give the tables' numeric ids.
local Texts = {}

Texts.Languages = { "zh-Hans", "zh-Hant", "en" }

Texts.Ids = {
  title = 1,
  coins = 2,
  playerLevel = 3,
  experience = 4,
  mapLevel = 5,
  locked = 6,
  video = 7,
  videoWaiting = 8,
  settings = 9,
  betTitle = 10,
  bet = 11,
  back = 12,
  roundInfo = 13,
  rules = 14,
  win = 15,
  lose = 16,
  winDetail = 17,
  loseDetail = 18,
  continue = 19,
  music = 20,
  sound = 21,
  on = 22,
  off = 23,
  language = 24,
  languageName = 25,
  close = 26,
  tutorialLevel = 27,
  tutorialBet = 28,
  betRefused = 29,
  levelUp = 30,
  left = 31,
  right = 32,
  up = 33,
  down = 34,
  tapToClose = 35,
}

-- The language the device speaks, by the language system's id (0, 1 or 2).
function Texts.DeviceLanguage(languageId)
  return Texts.Languages[languageId + 1] or "en"
end

local function load(assetName, column)
  local asset = host.Resources.Load(assetName, "DataAsset")
  ---@cast asset host.LanguageList?
  local rows = assert(asset, "texts: no " .. assetName .. " among the resources").list
  local messages = {}
  for _, row in ipairs(rows) do
    messages[row.ID] = row[column]
  end
  return messages
end

local Tables = {
  ["zh-Hans"] = function() return load("LanguageList", "Chinese") end,
  ["zh-Hant"] = function() return load("LanguageListHant", "Chinese") end,
  en = function() return load("LanguageList", "English") end,
}

function Texts.Use(language)
  Texts.language = Tables[language] and language or "en"
  Texts.messages = Tables[Texts.language]()
end

-- The language after the given one, in the order the settings cycle through them.
function Texts.Next(language)
  for index, name in ipairs(Texts.Languages) do
    if name == language then return Texts.Languages[index % #Texts.Languages + 1] end
  end
  return Texts.Languages[1]
end

-- The message of that name in the language in use, its %d and %s filled from the arguments.
function Texts.Get(name, ...)
  local id = assert(Texts.Ids[name], "texts: no message named " .. name)
  if not Texts.messages then Texts.Use("en") end
  local message = assert(Texts.messages[id], "texts: message " .. id .. " is missing in " .. Texts.language)
  return select("#", ...) > 0 and string.format(message, ...) or message
end

return Texts
