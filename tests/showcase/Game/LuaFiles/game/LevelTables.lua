-- The level tables as the game authors them: the level map (CtrlLevelList), the experience
-- design (ExpDesignList) and each level's round layout in Text/LvN/datas.txt.
local LevelTables = {}

local function rowsOf(assetName)
  local asset = host.Resources.Load(assetName, "DataAsset")
  return assert(asset, "level tables: no " .. assetName .. " among the resources").list
end

-- The map's levels and the experience design, each a list of its asset's rows.
function LevelTables.Load()
  return { levels = rowsOf("CtrlLevelList"), designs = rowsOf("ExpDesignList") }
end

-- The coin positions of a level's round, read from its data text: {{x, y}, ...}.
function LevelTables.CoinsOf(level)
  local text = host.Factorys.LoadLuaDatas(level)
  local coinsText = assert(text:match('"coins"%s*:%s*(%b[])'), "level tables: level " .. level .. " has no coins")
  local coins = {}
  for x, y in coinsText:gmatch("%[%s*(%-?[%d%.]+)%s*,%s*(%-?[%d%.]+)%s*%]") do
    coins[#coins + 1] = { tonumber(x), tonumber(y) }
  end
  return coins
end

return LevelTables
