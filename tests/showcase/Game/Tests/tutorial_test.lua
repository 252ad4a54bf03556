-- The tutorial's spotlight over the play button: only the button takes a touch.
local Test = host.Test

local Button = "Game/Canvas/Default/PlayButton"

return {
  ["a tap beside the button lands on the mask"] = function()
    Test.step(2)
    Test.tap(10, 10)
    Test.assertTrue(Test.logged("tutorial: that is not the PlayButton"))
    Test.assertTrue(not Test.logged("play: the button is pressed"), "the button stays unpressed")
  end,

  ["a tap on the button ends the tutorial step"] = function()
    Test.step(2)
    Test.tap(Button)
    Test.assertTrue(Test.logged("play: the button is pressed"))
    Test.assertTrue(Test.logged("tutorial: done, the spotlight is off"))
  end,
}
