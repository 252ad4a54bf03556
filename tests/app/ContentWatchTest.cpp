// The watch of a running development game's content: which changes it reports, as editors and
// file managers make them.
#include <gtest/gtest.h>

#include <functional>

#include "ContentWatch.h"
#include "support/TestContent.h"

namespace {

using Paths = std::vector<std::filesystem::path>;
using Modules = std::vector<std::string>;

// The content every case starts from: one Lua source and one scene.
void WriteContent(const TestContent& content) {
  // The watch names a Lua source by its path below Game/LuaFiles, without the extension and with
  // dots for slashes, so this file is game.Hero in the expected lists. The cases below overwrite,
  // rename or delete these two files by name.
  content.Write("Game/LuaFiles/game/Hero.lua", "return {}");
  content.Write("Game/Scenes/Start.scene.json", "{}");
}

void Rename(const TestContent& content, const char* from, const char* to) {
  std::filesystem::rename(content.Root() / from, content.Root() / to);
}

TEST(ContentWatchTest, ReportsEachKindOfChangeOnce) {
  // The three lists are what one Take must return after Change, compared whole, so an extra or a
  // missing entry fails as well.
  struct Case {
    const char* Name;
    std::function<void(const TestContent&)> Change;
    Modules LuaModules;
    Paths Assets;
    Paths Removed;
  };
  const Case cases[] = {
      {"a source written twice",
       [](const TestContent& content) {
         // Both writes come before the one Take, so they must merge into a single entry.
         content.Write("Game/LuaFiles/game/Hero.lua", "return { a = 1 }");
         content.Write("Game/LuaFiles/game/Hero.lua", "return { a = 2 }");
       },
       {"game.Hero"},
       {},
       {}},
      {"a source saved by moving the old one aside",
       [](const TestContent& content) {
         // The name disappears and comes back before Take, so it counts as changed and not as
         // removed. The moved copy, ending in "~", must not be reported at all.
         Rename(content, "Game/LuaFiles/game/Hero.lua", "Game/LuaFiles/game/Hero.lua~");
         content.Write("Game/LuaFiles/game/Hero.lua", "return {}");
       },
       {"game.Hero"},
       {},
       {}},
      {"a source renamed",
       [](const TestContent& content) {
         // A rename shows up on both sides: the new name as a module to load, the old one as a
         // file path in Removed.
         Rename(content, "Game/LuaFiles/game/Hero.lua", "Game/LuaFiles/game/Walker.lua");
       },
       {"game.Walker"},
       {},
       {"Game/LuaFiles/game/Hero.lua"}},
      {"a source deleted",
       [](const TestContent& content) { content.Remove("Game/LuaFiles/game/Hero.lua"); },
       {},
       {},
       {"Game/LuaFiles/game/Hero.lua"}},
      {"a scene written",
       [](const TestContent& content) { content.Write("Game/Scenes/Start.scene.json", "{ }"); },
       {},
       {"Game/Scenes/Start.scene.json"},
       {}},
      {"a folder of sources made and filled at once",
       [](const TestContent& content) { content.Write("Game/LuaFiles/ui/deep/Panel.lua", "return {}"); },
       {"ui.deep.Panel"},
       {},
       {}},
      {"files of no kind the game reloads",
       [](const TestContent& content) {
         // The second file shows that the extension alone does not make a module: it lies beside
         // Game/LuaFiles, not in it.
         content.Write("Game/notes.txt", "later");
         content.Write("Game/Hero.lua", "outside the sources");
       },
       {},
       {},
       {}},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.Name);
    const TestContent content;
    WriteContent(content);
    // Made after WriteContent, so the starting files are not changes themselves, and before
    // Change, so nothing of it is missed.
    ContentWatch watch(content.Root());
    item.Change(content);
    const ContentWatch::Changes changes = watch.Take();
    EXPECT_EQ(changes.LuaModules, item.LuaModules);
    EXPECT_EQ(changes.Assets, item.Assets);
    EXPECT_EQ(changes.Removed, item.Removed);
    // Take hands the changes over and forgets them; a second call without new changes must be
    // empty.
    EXPECT_TRUE(watch.Take().Empty());
  }
}

}  // namespace
