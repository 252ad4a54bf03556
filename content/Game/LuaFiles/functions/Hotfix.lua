-- Loads changed modules again in place; LuaSystem.HotReload runs it, and so does the host's
-- `--dev --watch` when a Lua source changes. It reloads the modules named in the global list
-- HotfixModules, or without one every module loaded but main and the standard libraries. A
-- module's table keeps its identity: the functions of the new text replace the old ones
-- in it, so running instances keep their fields and call the new code; where the new functions
-- name their own module table, they get the old one. Of its other fields, those named with a
-- capital letter are the module's rules (Rules.PayoutFactor = 2) and take the new text's value;
-- the rest are the running game's state (Wallet.coins) and keep theirs, and a field only the new
-- text has is added. A module whose new text fails to load or to run keeps its old code, with one
-- exception line.
local Standard = { _G = true, coroutine = true, debug = true, io = true, math = true, os = true, package = true,
  string = true, table = true, utf8 = true, main = true }

local modules = rawget(_G, "HotfixModules")
HotfixModules = nil
if modules == nil then
  modules = {}
  for name in pairs(package.loaded) do
    if not Standard[name] and name ~= "functions.Hotfix" then modules[#modules + 1] = name end
  end
  table.sort(modules)
end

-- Never kept as loaded, so that every HotReload runs this again: require stores what a module
-- returns only after it has run, through the table's own assignment.
local Self = "functions.Hotfix"
package.loaded[Self] = nil
if getmetatable(package.loaded) == nil then
  setmetatable(package.loaded, {
    __newindex = function(loaded, name, value)
      if name ~= Self then rawset(loaded, name, value) end
    end,
  })
end

local function isRule(key)
  return type(key) == "string" and key:find("^%u") ~= nil
end

local function oneLine(text)
  return (tostring(text):gsub("%s*\n%s*", " "))
end

-- Needs the debug library of the development environment; without it the new functions keep
-- the new table, which the old one's fields are not in.
local function adopt(fn, old, new)
  if not (debug and debug.getupvalue and debug.setupvalue) then return end
  local index = 1
  while true do
    local name, value = debug.getupvalue(fn, index)
    if name == nil then return end
    if value == new then debug.setupvalue(fn, index, old) end
    index = index + 1
  end
end

for _, name in ipairs(modules) do
  local old = package.loaded[name]
  -- A module not loaded yet reads its new text when it is first required.
  if old ~= nil then
    package.loaded[name] = nil
    local ok, new = pcall(require, name)
    if not ok then
      package.loaded[name] = old
      host.Debug.LogException("hotfix: " .. name .. " keeps its old code: " .. oneLine(new))
    else
      if type(old) == "table" and type(new) == "table" then
        for key, value in pairs(new) do
          if type(value) == "function" then
            adopt(value, old, new)
            old[key] = value
          elseif old[key] == nil or isRule(key) then
            old[key] = value
          end
        end
        package.loaded[name] = old
      end
      print("hotfix: reloaded " .. name)
    end
  end
end
