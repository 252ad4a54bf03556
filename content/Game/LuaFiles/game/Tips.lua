-- The rules tip: the host's TipPanel, registered on first use, shows the text that reaches
-- tipPanel.createTip; a tap anywhere on it puts it away.
local Ui = require("game.Ui")
local Texts = require("game.Texts")

local Tips = {}

-- Asks the host for the tip, which comes back through tipPanel.createTip.
function Tips.Explain(text)
  local game = assert(host.Game.I, "tips: no root")
  local luaSystem = assert(game.luaSystem, "tips: no Lua system on the root")
  luaSystem:LuaTip(text .. "\n" .. Texts.Get("tapToClose"))
end

function Tips.Create(content)
  local game = assert(host.Game.I, "tips: no root")
  local panel = assert(game:AddPanel("TipPanel"), "tips: no TipPanel template")
  local holder = assert(panel.tipSceneObject, "tips: the TipPanel has no tipGameObject")
  local label = assert(holder:GetComponent("Text"), "tips: the tipGameObject has no label")
  label.text = content
  Ui.OnClick(panel.gameObject, nil, function()
    panel:Hide()
    print("tip: put away")
  end)
  panel:Show()
  Tips.panel = panel
  print("tip: " .. content:gsub("\n.*", ""))
end

function Tips.Showing()
  return Tips.panel ~= nil and Tips.panel.gameObject.activeSelf
end

return Tips
