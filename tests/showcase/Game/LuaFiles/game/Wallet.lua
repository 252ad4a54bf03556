-- The player's coins, shared by every module that requires it.
return { coins = 0 }
