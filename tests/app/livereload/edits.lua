-- What a person at an editor does to the game's files while it runs.
local edits = {}

local Game = host.Application.dataPath .. "/Game/"

function edits.copy(from, to)
  local source = io.open(Game .. from)
  local text = source:read("a")
  source:close()
  local target = io.open(Game .. to, "w")
  target:write(text)
  target:close()
end

function edits.exists(file)
  local found = io.open(Game .. file)
  if found then found:close() end
  return found ~= nil
end

function edits.remove(file)
  os.remove(Game .. file)
end

return edits
