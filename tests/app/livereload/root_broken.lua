-- A text that does not parse.
local root = {
