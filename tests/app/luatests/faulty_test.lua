-- Every way a Lua test fails, each of which must be reported and leave the next test running.
local Test = host.Test

return {
  ["a wrong count"] = function()
    print("a log line that is not UTF-8: \255, nor XML: \1")
    Test.assertEqual(1 + 1, 3, "the sum")
  end,
  ["a wait that never ends"] = function() while true do Test.step(1) end end,
  ["a loop that never steps"] = function() while true do end end,
  ["a runtime error"] = function() local missing = nil; return missing.field end,
  ["a condition never met"] = function() Test.waitUntil(function() return false end, 10) end,
  ["a tap on nothing"] = function() Test.tap("No/Such/Object") end,
  ["a process that ends"] = function() os.exit(3) end,
}
