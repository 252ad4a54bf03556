-- The UI the screens are made of: templates put into the canvas layers, their labels and buttons.
local Button = require("game.Button")

local Ui = {}

function Ui.Layer(name)
  return assert(host.SceneObject.Find("Game/Canvas/" .. name), "ui: no canvas layer " .. name)
end

function Ui.Make(templatePath, parent)
  local template = assert(host.Resources.Load(templatePath, "Template"), "ui: no template " .. templatePath)
  return host.Object.Instantiate(template, parent)
end

function Ui.Child(object, path)
  return assert(object:FindChild(path), "ui: no " .. path .. " under " .. object.name)
end

function Ui.SetText(object, path, text)
  local label = assert(Ui.Child(object, path):GetComponent("Text"), "ui: no label on " .. path)
  label.text = text
end

function Ui.Place(object, x, y)
  local rect = assert(object.transform:GetRect(), "ui: " .. object.name .. " is not on a canvas")
  rect.anchoredPosition = host.Vector2.new(x, y)
end

function Ui.ButtonOf(object)
  return assert(host.LuaSystem.GetLua(object, Button), "ui: " .. object.name .. " is no button")
end

-- The button at the path (or the object itself) runs the action when tapped.
function Ui.OnClick(object, path, action)
  Ui.ButtonOf(path and Ui.Child(object, path) or object).onClick = action
end

-- A dimmed button shows that it cannot do what it would.
function Ui.Dim(object, dimmed)
  local image = assert(object:GetComponent("Image"), "ui: no image on " .. object.name)
  local color = image.color
  image.color = host.Color.new(color.r, color.g, color.b, dimmed and 0.3 or 1)
end

-- A disabled button is dimmed and ignores taps.
function Ui.SetEnabled(object, enabled)
  Ui.ButtonOf(object).enabled = enabled
  Ui.Dim(object, not enabled)
end

function Ui.Close(object)
  if object then host.Object.Destroy(object) end
end

return Ui
