-- The level: the hero walks to the coin and picks it up.
local Test = host.Test

return {
  ["the hero picks up the coin and the wallet counts it"] = function()
    local Wallet = require("game.Wallet")
    Test.assertEqual(Wallet.coins, 0, "coins at the start")
    Test.waitUntil(function() return Test.logged("hero: picked up the gold coin") end, 300)
    Test.assertEqual(Wallet.coins, 10, "coins after the pickup")
  end,

  ["the coin bobs on its tween"] = function()
    local coin = host.SceneObject.Find("Game/Level/Coin")
    Test.assertTrue(coin, "the coin is in the level")
    local start = coin.transform.position.y
    Test.step(20)
    Test.assertTrue(coin.transform.position.y ~= start, "the coin has moved")
  end,
}
