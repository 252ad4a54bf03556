-- The game's entry: the three tables the host calls into.
ad = { playVideoSuccess = function() require("game.Flow").GrantVideoCoins() end }
tipPanel = { createTip = function(_, content) require("game.Tips").Create(content) end }
barPanel = { back_lobby = function() require("game.Ads").Closed() end }
print("main: the game starts")
