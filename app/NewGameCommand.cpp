// gamehost new: writes the smallest game that runs, for a game developer to start from: the root
// and what its start sequence requires, one scene, one template, the data assets, the Lua entry
// modules and one class that moves its object, its sources packed, with the editor's definitions
// of the Lua API and a README of its own.
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "Commands.h"
#include "HotfixSource.h"
#include "update/LuaSourcePacker.h"

namespace {

namespace fs = std::filesystem;

// {{NAME}} in a file's text stands for the game's name, as a quoted string of JSON or Lua (the
// name holds no control character, so both read the same escapes), {{TITLE}} for the name itself.
struct GameFile {
  // Relative to the new game's folder, with forward slashes. The folders in it need not exist yet,
  // as WriteFile makes them.
  const char* Path;
  // Ends at the first null character, so it can hold text but no binary content.
  const char* Text;
};

// The files refer to one another by name, so a rename has to be made in all of them.
// SceneList.json names Main, the scene that holds World; root.lua looks up World and loads the
// template Mover; the template names the module game/Mover and carries the argument 1.5, the speed
// that Mover.new takes; the test looks up World/Mover. At that speed the 60 frames the test steps,
// one second of game time, move the object about 1.5 to the right.
constexpr GameFile GameFiles[] = {
    {"Game/Scenes/SceneList.json", R"({ "scenes": ["Main"] }
)"},
    {"Game/Scenes/Main.scene.json", R"({
  "objects": [
    {
      "name": "Game",
      "components": [
        { "type": "Game" },
        { "type": "AdvertSystem" },
        { "type": "HotUpdateSystem" },
        { "type": "LuaSystem" }
      ],
      "children": [
        {
          "name": "Canvas",
          "layer": 5,
          "rect": { "sizeDelta": [1080, 2400] },
          "components": [{ "type": "Canvas" }, { "type": "CanvasScaler" }],
          "children": [
            { "name": "Default", "layer": 5, "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
            { "name": "PopUp", "layer": 5, "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
            { "name": "AlwaysInFront", "layer": 5, "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
            { "name": "Guide", "layer": 5, "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
            { "name": "Effect", "layer": 5, "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
            { "name": "Curtain", "layer": 5, "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } }
          ]
        }
      ]
    },
    { "name": "Reporter", "components": [{ "type": "LogConsole" }] },
    { "name": "World" }
  ]
}
)"},
    {"Game/Resources/Mover.prefab.json", R"({
  "name": "Mover",
  "components": [
    { "type": "LuaMono", "fields": { "FilePath": "game/Mover", "Args": [{ "ArgType": "Float", "ArgValue": "1.5" }] } }
  ]
}
)"},
    {"Game/Resources/VersionToolData.asset.json", R"({
  "type": "VersionToolData",
  "fields": { "androidChannel": "Google", "OpenAPK": false, "OpenLog": true, "OpenTestAD": true }
}
)"},
    {"Game/Resources/ProductConfigList.asset.json", R"({
  "type": "ProductConfigList",
  "fields": {
    "list": [
      { "ID": "com.example.game", "CompanyName": "", "ProductName": {{NAME}}, "ScreenLong": 2400, "ScreenShort": 1080, "LandScape": false }
    ]
  }
}
)"},
    {"Game/Resources/MediationSettings.asset.json", R"({
  "type": "MediationSettings",
  "fields": { "DefaultGameId": "1000001", "AndroidGameId": "1000002", "IOSGameId": "1000003" }
}
)"},
    {"Game/Resources/LuaSettings.asset.json", R"({
  "type": "LuaSettings",
  "fields": { "BudgetMilliseconds": 5000, "MemoryLimitMegabytes": 256 }
}
)"},
    {"Game/ProjectSettings.json", R"({ "fixedTimestep": 0.02 }
)"},
    {"Game/LuaFiles/main.lua", R"(-- The game's entry, run once when the game starts: the tables the host calls into.
ad = { playVideoSuccess = function() print("main: the rewarded video has paid out") end }
tipPanel = { createTip = function(self, content) print("tip: " .. content) end }
barPanel = { back_lobby = function(self) print("main: back to the lobby") end }
print("main: " .. {{NAME}} .. " starts")
)"},
    {"Game/LuaFiles/root.lua",
     R"(-- Bound to the object "Game" once main has run: it puts the game's objects into the world.
local root = {}
root.__index = root

function root.new()
  return setmetatable({}, root)
end

function root:Awake()
  local world = host.SceneObject.Find("World")
  host.Object.Instantiate(host.Resources.Load("Mover", "Template"), world)
end

return root
)"},
    {"Game/LuaFiles/game/Mover.lua",
     R"(-- Moves its object to the right at the speed authored in its template, and says where it is
-- each second.
local Mover = {}
Mover.__index = Mover

function Mover.new(speed)
  return setmetatable({ speed = speed, seconds = 0 }, Mover)
end

function Mover:Update()
  local position = self.transform.position
  position.x = position.x + self.speed * host.Time.deltaTime
  self.transform.position = position
  local second = math.floor(host.Time.time)
  if second > self.seconds then
    self.seconds = second
    print(string.format("mover: at x = %.2f after %d s", position.x, second))
  end
end

return Mover
)"},
    {"Game/LuaFiles/functions/Hotfix.lua", HotfixSource},
    {"Game/Tests/mover_test.lua", R"(-- A test of the game: each function runs in a fresh start of it (gamehost test).
local Test = host.Test

return {
  ["the object moves to the right"] = function()
    local object = host.SceneObject.Find("World/Mover")
    local start = object.transform.position.x
    Test.step(60)
    Test.assertTrue(object.transform.position.x > start, "it moved")
  end,
}
)"},
    {".luarc.json", R"({
  "runtime.version": "Lua 5.4",
  "runtime.path": ["Game/LuaFiles/?.lua"],
  "workspace.library": ["host.lua"],
  "diagnostics.globals": ["ad", "tipPanel", "barPanel"]
}
)"},
    {"README.md", R"(# {{TITLE}}

A game for gamehost, written by `gamehost new`. Run it with

```sh
gamehost .            # the packaged game: the Lua sources as last packed
gamehost . --dev      # the Lua sources of Game/LuaFiles as they are now
gamehost pack --content .   # pack the sources again after editing them
gamehost . --dev --watch    # reload each Lua module you save while the game runs
gamehost test .       # the Lua tests of Game/Tests
```

- `Game/Scenes/SceneList.json` lists the scenes; the first, `Main`, starts the game. Its object
  `Game` carries the root and its three systems, `Game/Canvas` the UI with one layer object per
  panel layer, and `Reporter` the log console.
- `Game/LuaFiles/main.lua` runs first; `root.lua` is the class bound to `Game`, which puts the
  template `Game/Resources/Mover.prefab.json` into `World`; its class `game/Mover.lua` moves it.
- `Game/Resources/*.asset.json` are the data assets the start sequence reads.
- `Game/LuaFiles/functions/Hotfix.lua` reloads changed modules in place, for `--watch`.
- `Game/Tests/mover_test.lua` is a test; each test function runs in a fresh start of the game.
- `host.lua` holds the definitions of the Lua API for the Lua language server, which
  `.luarc.json` points at; `gamehost lua-api --out host.lua` writes them again.

The formats are in the host's `docs/content.md`, the steps from here in `docs/making-a-game.md`.
)"},
};

// Works on its own copy of the text and returns it, unchanged when the pattern does not occur. The
// pattern must not be empty: an empty one is found at every position, and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the pattern is not
  // replaced again: "a" to "aa" turns "aba" into "aabaa" and stops.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Replaces a file that is already there. For a path without folders of its own, such as README.md,
// the folder created is the new game's own.
void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  // Binary mode keeps the line ends as they stand in the table on every platform.
  std::ofstream out(file, std::ios::binary);
  out << text;
  // The flush pushes buffered text out, so a full disk shows up here and not unnoticed in the
  // destructor. A file that could not be opened is caught by the same test, since the stream has
  // stayed in its failed state.
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

// Expects options that the parser has checked: a folder that is new or empty and a name without
// control characters. Errors leave as exceptions, and files written before one stay in the folder,
// so a second try there is refused until it is emptied.
int NewGame(const NewGameOptions& options) {
  // dump adds the quotes and escapes, so the name My "Game" becomes "My \"Game\"" and the
  // placeholder stands in the files without quotes around it. It throws on a name that is not
  // valid UTF-8, which happens here before a file is written.
  const std::map<std::string, std::string> names{{"{{NAME}}", nlohmann::json(options.Name).dump()},
                                                 {"{{TITLE}}", options.Name}};
  // The order of the table does not matter, because nothing reads the files until the loop is
  // done.
  for (const GameFile& file : GameFiles) {
    std::string text = file.Text;
    // Both placeholders are tried on every file; one that does not occur leaves the text as it
    // was.
    for (const auto& [from, to] : names) text = ReplaceAll(std::move(text), from, to);
    WriteFile(options.Folder / file.Path, text);
  }
  // The name has to match the library entry in .luarc.json and the command given in the README.
  WriteLuaApi(options.Folder / "host.lua");
  // Has to come after the loop, since it packs the Lua sources just written. Without it a plain
  // run, which uses the sources as last packed, would have none to start from.
  host::LuaSourcePacker::Pack(options.Folder);
  std::printf("wrote the game \"%s\" into %s; run it with: gamehost %s\n", options.Name.c_str(),
              options.Folder.string().c_str(), options.Folder.string().c_str());
  // Reached only when every file is written and packed, as a failure on the way throws.
  return 0;
}
