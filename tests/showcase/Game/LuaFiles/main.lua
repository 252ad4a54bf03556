-- The game's entry: the tables the host calls into.
ad = { playVideoSuccess = function() require("game.AdFlow").reward() end }
tipPanel = { createTip = function(self, content) print("tip: " .. content) end }
barPanel = { back_lobby = function(self) print("main: back to the lobby") end }
print("main: the game starts")
