-- The win or lose screen after a round, over the board.
local Ui = require("game.Ui")
local Texts = require("game.Texts")

local Result = {}

-- outcome: won, bet, paid, experience, levelUp (nil or the coins the new level sent).
function Result.Show(outcome, continue)
  Result.Close()
  local view = Ui.Make("UI/Result", Ui.Layer("PopUp"))
  Result.view = view
  Ui.SetText(view, "Title", Texts.Get(outcome.won and "win" or "lose"))
  Ui.SetText(view, "Detail", outcome.won and Texts.Get("winDetail", outcome.paid, outcome.experience)
    or Texts.Get("loseDetail", outcome.bet))
  Ui.SetText(view, "LevelUp", outcome.levelUp and Texts.Get("levelUp", outcome.levelUp) or "")
  Ui.SetText(view, "Continue/Label", Texts.Get("continue"))
  Ui.OnClick(view, "Continue", continue)
  view.transform.localScale = host.Vector3.new(0.6, 0.6, 1)
  view.transform:TweenScale(host.Vector3.new(1, 1, 1), 0.3):SetEase(host.Ease.OutBack)
end

function Result.Close()
  Ui.Close(Result.view)
  Result.view = nil
end

return Result
