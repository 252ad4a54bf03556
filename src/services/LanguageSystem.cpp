/*
 * Maps the application's language tag to one of three numeric ids when the system starts, and
 * reads the rows of the language table. LanguageIdOf does the choosing: it splits the tag into
 * lower-case subtags and walks them in order, language first, then script or region.
 */
#include "LanguageSystem.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "Language.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Fields.h"

namespace host {
namespace {

constexpr std::int32_t SimplifiedChinese = 0;
constexpr std::int32_t TraditionalChinese = 1;
constexpr std::int32_t OtherLanguage = 2;

// Lower case, to match what Subtags produces.
constexpr std::array TraditionalRegions{"tw", "hk", "mo"};

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// The subtags of a tag, lower case; a POSIX encoding or modifier (".UTF-8", "@euro") ends it.
std::vector<std::string> Subtags(std::string_view tag) {
  // A find without a match gives npos, the largest value, so min picks the earlier marker or keeps
  // the whole tag: "zh_TW.UTF-8" becomes "zh_TW".
  tag = tag.substr(0, std::min(tag.find('.'), tag.find('@')));
  std::vector<std::string> subtags;
  while (!tag.empty()) {
    const auto end = std::min(tag.find('-'), tag.find('_'));
    subtags.push_back(Lower(tag.substr(0, end)));
    tag = end == std::string_view::npos ? std::string_view() : tag.substr(end + 1);
  }
  return subtags;
}

bool IsAlpha(const std::string& subtag) {
  return std::all_of(subtag.begin(), subtag.end(), [](unsigned char c) { return std::isalpha(c); });
}

}  // namespace

void LanguageList::ReadFields(engine::FieldReader& fields) {
  fields.ReadList<Language>("list", list, [](engine::FieldReader& item, Language& row) {
    int id = 0;
    item.Read("ID", id);
    row.ID = id;
    item.Read("English", row.English);
    item.Read("Chinese", row.Chinese);
  });
}

void LanguageSystem::Initialize() {
  GameSystem::Initialize();
  AutoSetLanguageId();
}

std::string LanguageSystem::GetMessage(std::int32_t) { return {}; }

void LanguageSystem::AutoSetLanguageId() { _languageId = LanguageIdOf(engine::Engine::Get().Application.Language); }

std::int32_t LanguageSystem::LanguageIdOf(std::string_view tag) {
  const std::vector<std::string> subtags = Subtags(tag);
  // An empty tag ends here too, which makes front() valid.
  if (subtags.empty() || subtags.front() != "zh") return OtherLanguage;
  // After the language: an optional extended language ("zh-cmn"), an optional script of four
  // letters, which decides alone, then an optional region.
  std::size_t next = 1;
  if (next < subtags.size() && subtags[next].size() == 3 && IsAlpha(subtags[next])) ++next;
  // The script outranks the region: "zh-Hans-HK" is simplified although "hk" is in the list, while
  // "zh-cmn-Hant" is traditional.
  if (next < subtags.size() && subtags[next].size() == 4 && IsAlpha(subtags[next]))
    return subtags[next] == "hant" ? TraditionalChinese : SimplifiedChinese;
  const bool traditionalRegion =
      next < subtags.size() &&
      std::find(TraditionalRegions.begin(), TraditionalRegions.end(), subtags[next]) != TraditionalRegions.end();
  // Chinese with no region, or one not listed, counts as simplified: "zh" and "zh-SG" both give 0,
  // "zh-TW" gives 1.
  return traditionalRegion ? TraditionalChinese : SimplifiedChinese;
}

}  // namespace host
