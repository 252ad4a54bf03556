-- The bet choice before a round: one button per bet the level takes; a bet the balance cannot
-- cover is refused with a message and the choice stays open.
local Ui = require("game.Ui")
local Texts = require("game.Texts")

local BetChoice = {}

local Spacing = 310

-- place(bet) stakes the bet and answers why not when it cannot; back() leaves the choice.
function BetChoice.Show(flow, level, place, back)
  BetChoice.Close()
  local view = Ui.Make("UI/BetChoice", Ui.Layer("PopUp"))
  BetChoice.view, BetChoice.level = view, level
  local bets = flow.rules:BetOptions(level)
  for index, bet in ipairs(bets) do
    local button = Ui.Make("UI/Button", Ui.Child(view, "Bets"))
    button.name = "Bet" .. bet
    Ui.Place(button, (index - (#bets + 1) / 2) * Spacing, 0)
    Ui.OnClick(button, nil, function()
      if place(bet) then Ui.SetText(view, "Message", Texts.Get("betRefused")) end
    end)
    Ui.SetText(button, "Label", Texts.Get("bet", bet))
  end
  Ui.OnClick(view, "Back", back)
  Ui.SetText(view, "Title", Texts.Get("betTitle", level))
  Ui.SetText(view, "Message", "")
  Ui.SetText(view, "Back/Label", Texts.Get("back"))
  print("bet: level " .. level .. " takes " .. table.concat(bets, ", "))
end

function BetChoice.Bets()
  return Ui.Child(assert(BetChoice.view, "bet: no bet choice open"), "Bets")
end

function BetChoice.Close()
  Ui.Close(BetChoice.view)
  BetChoice.view = nil
end

return BetChoice
