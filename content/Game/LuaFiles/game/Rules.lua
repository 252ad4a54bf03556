-- The game's rules over the level tables: which bets a level takes, what a round pays, how
-- experience raises the player's level and which levels a win opens.
--   A map level (CtrlLevel) `now` opens once level `before` is won; `before` 0 opens from the start.
--   The design row (ExpDesign) of level N holds the bets of map level N ("10|20|50"), the experience
--   a player of level N needs for the next level, and the coins sent on reaching level N.
local Rules = {}
Rules.__index = Rules

-- A win pays the bet this many times over; the stake has already left the balance.
Rules.PayoutFactor = 2

-- What a rewarded video grants.
Rules.VideoCoins = 50

-- A round gives the moves of the shortest walk through its coins in their order, and these more.
Rules.SpareMoves = 2

-- Where the hero starts a round, on the grid of the level's coins.
Rules.Start = { -1, 0 }

function Rules.new(tables)
  local designs = {}
  for _, design in ipairs(tables.designs) do
    designs[design.Level] = design
  end
  return setmetatable({ levels = tables.levels, designs = designs }, Rules)
end

function Rules:BetOptions(level)
  local design = assert(self.designs[level], "rules: no design row for level " .. level)
  local bets = {}
  for bet in design.bet:gmatch("%d+") do
    bets[#bets + 1] = tonumber(bet)
  end
  return bets
end

-- Why the bet cannot be placed, or nil when it can.
function Rules:BetRefusal(level, bet, coins)
  for _, option in ipairs(self:BetOptions(level)) do
    if option == bet then
      return coins < bet and ("a bet of " .. bet .. " needs more than " .. coins .. " coins") or nil
    end
  end
  return "level " .. level .. " takes no bet of " .. bet
end

-- The coins a finished round gives back: a win pays by the bet, a loss keeps the stake.
function Rules.Payout(bet, won)
  return won and bet * Rules.PayoutFactor or 0
end

-- A win earns as much experience as it staked.
function Rules.WinExperience(bet)
  return bet
end

-- The player's level and experience after gaining some, and the coins the levels reached send.
-- The last level of the design keeps gathering experience.
function Rules:AddExperience(level, experience, gained)
  experience = experience + gained
  local sent = 0
  while self.designs[level + 1] and experience >= self.designs[level].NeedExp do
    experience = experience - self.designs[level].NeedExp
    level = level + 1
    sent = sent + self.designs[level].sendCoin
  end
  return level, experience, sent
end

-- The experience a player of the level needs for the next one.
function Rules:NeededExperience(level)
  local design = assert(self.designs[level], "rules: no design row for level " .. level)
  return design.NeedExp
end

-- The moves a round allows over its coins ({{x, y}, ...}): the steps from the start to each coin in
-- turn, one grid cell a move, and the spare ones.
function Rules.MoveLimit(coins)
  local moves, x, y = Rules.SpareMoves, Rules.Start[1], Rules.Start[2]
  for _, coin in ipairs(coins) do
    moves = moves + math.abs(coin[1] - x) + math.abs(coin[2] - y)
    x, y = coin[1], coin[2]
  end
  return moves
end

-- The map levels, in map order, with whether each is open given the won levels ({[id] = true}).
function Rules:LevelMap(won)
  local map = {}
  for _, level in ipairs(self.levels) do
    map[#map + 1] = { id = level.now, describe = level.describe, open = level.before == 0 or won[level.before] == true }
  end
  return map
end

function Rules:IsOpen(level, won)
  for _, entry in ipairs(self:LevelMap(won)) do
    if entry.id == level then return entry.open end
  end
  return false
end

return Rules
