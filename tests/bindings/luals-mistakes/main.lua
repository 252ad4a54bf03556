-- Mistakes a game developer makes, each marked with the check that must flag it on its line; the
-- lines without a mark must check clean.
ad = { playVideoSuccess = function() end }
tipPanel = { createTip = function(self, content) print(content:upper()) end }
barPanel = { back_lobby = function(self) end }

local v = host.Vector3.new(1, 2, 3)
v:Normalise() -- flagged: undefined-field
print(v.magnitud) -- flagged: undefined-field
print(host.Vector3.zeroo) -- flagged: undefined-field
print(host.Vectr3) -- flagged: undefined-field
print(v.zero) -- flagged: undefined-field
host.Vector3.Normalize(v) -- flagged: undefined-field
print(host.Vector3.zero + host.Vector3.new(0, 1, 0), 2 * v, -v)

local game = host.Game.I
print(game.IsPlayInserSuccess) -- flagged: need-check-nil
if game then
  game.transform.position = "up" -- flagged: assign-type-mismatch
  game.transform.position = game.transform.position + v
  game.transform.position = game.transform.rotation * v
  game.transform.rotation = game.transform.rotation * game.transform.rotation
  game.transform:TweenMove(v, 1):SetEase(host.Ease.OutBack):OnComplete(function(done) end) -- flagged: redundant-parameter
  game.transform:TweenMove(v, 1):SetEase(host.Ease.OutBack):SetAxisConstraint(host.AxisConstraint.X):OnComplete(function() end)
  host.TweenVirtual.Float(0, 1, 1, function(x) print(x + 1) end)
  local mono = game.gameObject:GetComponent("LuaMono")
  if mono then
    print(mono.FilePath, mono.Singelton) -- flagged: undefined-field
  end
  local panel = game:AddPanel("TipPanel")
  if panel then
    panel:Show()
    print(panel.tipSceneObject)
  end
end

local found = host.SceneObject.Find("Level")
found:SetActive(true) -- flagged: need-check-nil
