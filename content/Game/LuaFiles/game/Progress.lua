-- The player's progress: coins, experience and level, the levels won (which open the next ones),
-- the levels visited (whose rules tip has been shown), whether the tutorial is done, the chosen
-- language and the music and sound switches. The two switches live in the save record (SaveMap);
-- the rest is a small text file beside it in the data folder, written to a temporary file first
-- and renamed over the old one, so a cut-short write leaves the last progress whole. Without a
-- data folder the progress lasts for the run only.
local Progress = {}
Progress.__index = Progress

Progress.FileName = "progress.txt"
Progress.StartCoins = 200

local function fileOf()
  local folder = host.Application.persistentDataPath
  return folder ~= "" and (folder .. "/" .. Progress.FileName) or nil
end

function Progress.NewGame(record)
  return setmetatable({
    record = record,
    coins = Progress.StartCoins,
    level = 1,
    experience = 0,
    won = {},
    visited = {},
    tutorialDone = false,
    language = "",
  }, Progress)
end

local function levelsText(set)
  local levels = {}
  for level in pairs(set) do
    levels[#levels + 1] = level
  end
  table.sort(levels)
  return table.concat(levels, ",")
end

local function levelsRead(text)
  local set = {}
  for level in text:gmatch("[^,]+") do
    local id = math.tointeger(level)
    if not id then return nil end
    set[id] = true
  end
  return set
end

local Fields = {
  { name = "coins", write = tostring, read = math.tointeger },
  { name = "level", write = tostring, read = math.tointeger },
  { name = "experience", write = tostring, read = tonumber },
  { name = "won", write = levelsText, read = levelsRead },
  { name = "visited", write = levelsText, read = levelsRead },
  { name = "tutorialDone", write = tostring, read = function(text)
    if text == "true" or text == "false" then return text == "true" end
  end },
  { name = "language", write = tostring, read = function(text) return text end },
}

function Progress:Text()
  local lines = {}
  for _, field in ipairs(Fields) do
    lines[#lines + 1] = field.name .. "=" .. field.write(self[field.name])
  end
  return table.concat(lines, "\n") .. "\n"
end

-- The progress the text holds, or nil and why it cannot be read.
function Progress.FromText(text, record)
  local values = {}
  for line in text:gmatch("[^\n]+") do
    local name, value = line:match("^(%w+)=(.*)$")
    if not name then return nil, "the line \"" .. line .. "\" is not name=value" end
    values[name] = value
  end
  local progress = Progress.NewGame(record)
  for _, field in ipairs(Fields) do
    local value = values[field.name] and field.read(values[field.name])
    if value == nil then return nil, "its " .. field.name .. " is missing or unreadable" end
    progress[field.name] = value
  end
  return progress
end

-- The kept progress over the loaded save record; a new game when none is kept, and a new game
-- with one warning when the kept file cannot be read.
function Progress.Load(record)
  local path = fileOf()
  local file = path and io.open(path, "r")
  if not file then return Progress.NewGame(record) end
  local text = file:read("a")
  file:close()
  local progress, reason = Progress.FromText(text, record)
  if progress then return progress end
  host.Debug.LogWarning("progress: the kept progress cannot be read (" .. reason .. "), a new game starts")
  return Progress.NewGame(record)
end

function Progress:Save(save)
  local path = fileOf()
  if path then
    local temporary = path .. ".new"
    local file = assert(io.open(temporary, "w"))
    assert(file:write(self:Text()))
    assert(file:close())
    assert(os.rename(temporary, path))
  end
  save:Save()
end

function Progress:MusicOn() return self.record.musicEnable.Value end
function Progress:SoundOn() return self.record.soundEnable.Value end
function Progress:SetMusic(on) self.record.musicEnable.Value = on end
function Progress:SetSound(on) self.record.soundEnable.Value = on end

-- The stake leaves the balance, or nothing changes and the reason comes back.
function Progress:Stake(rules, level, bet)
  if not rules:IsOpen(level, self.won) then return "level " .. level .. " is locked" end
  local refusal = rules:BetRefusal(level, bet, self.coins)
  if refusal then return refusal end
  self.coins = self.coins - bet
end

-- Settles a staked round: a win pays by the bet, gives experience and opens what it opens.
function Progress:Settle(rules, level, bet, won)
  self.coins = self.coins + rules.Payout(bet, won)
  if not won then return end
  self.won[level] = true
  local sent
  self.level, self.experience, sent = rules:AddExperience(self.level, self.experience, rules.WinExperience(bet))
  self.coins = self.coins + sent
end

return Progress
