-- A round on a level: the hero steps across the board, one cell a tap of the arrows, and picks up
-- every coin it lands on; all coins before the moves run out wins. Coins bob while they wait
-- and shrink away with a spark and the coin sound when taken.
local Ui = require("game.Ui")
local Texts = require("game.Texts")
local Rules = require("game.Rules")
local LevelTables = require("game.LevelTables")
local Services = require("game.Services")

local Round = {}

local Cell, StepSeconds = 1.0, 0.2
local Board = { left = -1, right = 4, bottom = -2, top = 2 }
local Arrows = { Up = { 0, 1 }, Down = { 0, -1 }, Left = { -1, 0 }, Right = { 1, 0 } }
local ArrowTexts = { Up = "up", Down = "down", Left = "left", Right = "right" }

local function worldOf(x, y)
  return host.Vector3.new((x - 1.5) * Cell, y * Cell + 1.5, 0)
end

local function world()
  local game = assert(host.Game.I, "round: no root")
  return Ui.Child(game.gameObject, "Level")
end

-- Starts the round; finish(won) is told how it ended.
function Round.Start(level, finish)
  local coins = LevelTables.CoinsOf(level)
  Round.finish = finish
  Round.movesLeft = Rules.MoveLimit(coins)
  Round.cell = { Rules.Start[1], Rules.Start[2] }
  Round.moving = false
  Round.coins = {}
  local scene = world()
  scene:SetActive(true)
  Round.LayTiles(scene)
  Round.hero = Ui.Child(scene, "Hero")
  Round.hero.transform.position = worldOf(Round.cell[1], Round.cell[2])
  local template = assert(host.Resources.Load("World/Coin", "Template"), "round: no coin template")
  for index, at in ipairs(coins) do
    local coin = host.Object.Instantiate(template, scene)
    coin.name = "Coin" .. index
    coin.transform.position = worldOf(at[1], at[2])
    local bob = coin.transform:TweenMove(worldOf(at[1], at[2] + 0.15), 0.5)
      :SetEase(host.Ease.InOutSine):SetLoops(-1, host.LoopType.Yoyo)
    Round.coins[index] = { x = at[1], y = at[2], object = coin, bob = bob }
  end
  Round.left = #coins
  Round.view = Ui.Make("UI/Round", Ui.Layer("Default"))
  for name, step in pairs(Arrows) do
    Ui.OnClick(Round.view, name, function() Round.Move(step[1], step[2]) end)
  end
  Round.Refresh()
  print("round: level " .. level .. ", " .. Round.movesLeft .. " moves for " .. Round.left .. " coins")
end

-- The board's cells, every other one lighter, laid once for every round.
function Round.LayTiles(scene)
  if Round.tiled then return end
  Round.tiled = true
  local template = assert(host.Resources.Load("World/Tile", "Template"), "round: no tile template")
  for x = Board.left, Board.right do
    for y = Board.bottom, Board.top do
      local tile = host.Object.Instantiate(template, scene)
      tile.transform.position = worldOf(x, y)
      if (x + y) % 2 == 0 then
        local sprite = assert(tile:GetComponent("SpriteRenderer"), "round: a tile without a sprite")
        sprite.color = host.Color.new(0.42, 0.74, 0.35, 1)
      end
    end
  end
end

function Round.Refresh()
  if not Round.view then return end
  Ui.SetText(Round.view, "Info", Texts.Get("roundInfo", Round.movesLeft, Round.left))
  for name, text in pairs(ArrowTexts) do
    Ui.SetText(Round.view, name .. "/Label", Texts.Get(text))
  end
end

-- One step; a step off the board, or while the hero is still stepping, is no move.
function Round.Move(dx, dy)
  if Round.moving or Round.movesLeft <= 0 or Round.left == 0 then return end
  local x, y = Round.cell[1] + dx, Round.cell[2] + dy
  if x < Board.left or x > Board.right or y < Board.bottom or y > Board.top then return end
  Round.cell = { x, y }
  Round.movesLeft = Round.movesLeft - 1
  Round.moving = true
  Round.hero.transform:TweenMove(worldOf(x, y), StepSeconds):SetEase(host.Ease.OutQuad):OnComplete(function()
    Round.moving = false
    Round.Arrived(x, y)
  end)
  Round.Refresh()
end

function Round.Arrived(x, y)
  for _, coin in ipairs(Round.coins) do
    if not coin.taken and coin.x == x and coin.y == y then Round.Take(coin) end
  end
  Round.Refresh()
  if Round.left == 0 then
    print("round: every coin taken")
    Round.finish(true)
  elseif Round.movesLeft == 0 then
    print("round: out of moves, " .. Round.left .. " coins left")
    Round.finish(false)
  end
end

function Round.Take(coin)
  coin.taken = true
  Round.left = Round.left - 1
  coin.bob:Kill(false)
  Services.PlaySound("coin")
  Services.Spark(coin.object.transform.position)
  coin.object.transform:TweenScale(0, 0.25):SetEase(host.Ease.InBack):OnComplete(function()
    coin.object:SetActive(false)
  end)
  print("round: a coin taken, " .. Round.left .. " left")
end

function Round.Close()
  if not Round.view then return end
  Ui.Close(Round.view)
  Round.view = nil
  for _, coin in ipairs(Round.coins) do
    if not coin.taken then coin.bob:Kill(false) end
    host.Object.Destroy(coin.object)
  end
  Round.coins = {}
  world():SetActive(false)
end

return Round
