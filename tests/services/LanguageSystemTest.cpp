/*
 * Checks how a language tag becomes one of three ids and when the language system reads the
 * device's tag.
 */
#include "ServicesHost.h"
#include "services/LanguageSystem.h"

namespace {

TEST(LanguageIdTest, ChineseScriptsAndRegionsGiveTheirIdsAndEverythingElseTwo) {
  // A script outranks a region: zh-Hans-HK gives 0 although zh-HK gives 1, and zh-Hant-CN gives 1.
  // Case does not matter, an underscore separates like a hyphen, and the first part must be
  // exactly zh, so zho gives 2.
  const std::pair<const char*, int> cases[] = {
      {"zh", 0},         {"zh-CN", 0},       {"zh-Hans", 0},     {"zh-Hans-HK", 0}, {"zh-SG", 0},
      {"ZH-hans-cn", 0}, {"zh-cmn-Hans", 0}, {"zh_CN.UTF-8", 0}, {"zh-Latn", 0},    {"zh-Hant", 1},
      {"zh-Hant-CN", 1}, {"zh-TW", 1},       {"zh-HK", 1},       {"zh-MO", 1},      {"zh_TW", 1},
      {"zh-yue-HK", 1},  {"en", 2},          {"en-US", 2},       {"ja", 2},         {"ja-JP", 2},
      {"", 2},           {"und", 2},         {"zho", 2},         {"-", 2},          {"z", 2},
  };
  for (const auto& [tag, id] : cases) EXPECT_EQ(host::LanguageSystem::LanguageIdOf(tag), id) << tag;
}

class LanguageSystemTest : public ServicesTest {};

TEST_F(LanguageSystemTest, InitializeReadsTheDeviceLanguageAndMessagesAreEmpty) {
  engine::EngineSettings settings;
  settings.Language = "zh-Hant-TW";
  auto& language = StartWith<host::LanguageSystem>(settings);
  EXPECT_EQ(language.LanguageId(), 0) << "before Initialize";
  language.Initialize();
  EXPECT_EQ(language.LanguageId(), 1);
  // Changes the running engine's language; the id follows only at the next Initialize.
  Engine().Application.Language = "en-GB";
  language.Initialize();
  EXPECT_EQ(language.LanguageId(), 2) << "read afresh on each call";
  for (const int id : {0, 1, -5, 1000}) EXPECT_EQ(host::LanguageSystem::GetMessage(id), "");
}

}  // namespace
