/*
 * Pins down the binary bundle format from both sides. Entries go through the writer and back
 * through the reader, and small bundles spelled byte by byte with the HandBytes helpers fix the
 * exact layout and the message for each kind of damage. The manifest, a text companion built from
 * the bundle's bytes, is compared as a whole string.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "HandBytes.h"
#include "platform/bundles/BundleFile.h"
#include "platform/bundles/Digest.h"

namespace {

using bundles::BundleEntry;
using bundles::BundleFile;
using bundles::BundleFormatError;
using engine::AssetKind;
using handbytes::Str;
using handbytes::U32;
using handbytes::U64;

std::vector<BundleEntry> Sample() {
  // The explicit length of 10 keeps the zero byte and the 0xFF after the eight characters of text;
  // without it the string would end at the zero. Several entries have no content, which is
  // allowed.
  return {{"Text/LuaFiles/main.lua", AssetKind::Text, std::string("print(1)\0\xff", 10)},
          {"Icons/star", AssetKind::Sprite, ""},
          {"Audio/click", AssetKind::AudioClip, "RIFF"},
          {"Looks/shiny", AssetKind::Material, R"({"shader": "Standard"})"},
          {"Fonts/body", AssetKind::Font, ""},
          {"Prefabs/hero", AssetKind::Template, R"({"name": "hero"})"},
          {"VersionToolData", AssetKind::DataAsset, R"({"type": "VersionToolData"})"}};
}

// Gives the reader's error message, or an empty string when the bytes are accepted. Exceptions of
// other types pass through and fail the test.
std::string Refusal(std::string_view bytes) {
  try {
    BundleFile::Read(bytes);
  } catch (const BundleFormatError& error) {
    return error.what();
  }
  return "";
}

TEST(BundleFileTest, EntriesOfEveryKindReadBackAsWritten) {
  for (const auto& entries : {Sample(), std::vector<BundleEntry>{}})
    EXPECT_EQ(BundleFile::Read(BundleFile::Write(entries)), entries);
  // The layout is the magic, version, entry count, then per entry a length-prefixed name, one byte
  // of kind, a 64-bit size and the content. Here that is 4 + 4 + 4 + 5 + 1 + 8 + 2 = 28 bytes.
  EXPECT_EQ(BundleFile::Write({{"a", AssetKind::Template, "{}"}}),
            "GHBN" + U32(1) + U32(1) + Str("a") + std::string(1, '\x06') + U64(2) + "{}");
}

TEST(BundleFileTest, MalformedBytesAreRefused) {
  const std::string head = "GHBN" + U32(1);
  // Writes a truthful size; cases that need a false one spell the entry out.
  const auto entry = [](std::string_view name, char kind, std::string_view bytes) {
    return Str(name) + std::string(1, kind) + U64(bytes.size()) + std::string(bytes);
  };
  // Counts are checked against the bytes left before entries are read. An entry takes at least 4 +
  // 1 + 8 = 13 bytes, so two cannot fit in 14. The size UINT64_MAX would wrap around if it were
  // added to a position, and must still be refused.
  const std::pair<std::string, std::string> cases[] = {
      {"GHBL" + U32(1) + U32(0), R"(The bundle does not start with "GHBN")"},
      {head.substr(0, 3), R"(The bundle does not start with "GHBN")"},
      {"GHBN" + U32(7) + U32(0), "The bundle is of format version 7, and this host reads version 1"},
      {head, "The bundle is cut short"},
      {head + U32(0xFFFFFFFF), "The bundle counts 4294967295 items in 0 bytes"},
      {head + U32(2) + entry("a", 1, ""), "The bundle counts 2 items in 14 bytes"},
      {head + U32(1) + Str("a") + "\x01" + U64(UINT64_MAX), "The bundle is cut short"},
      {head + U32(1) + Str("a") + "\x01" + U64(3) + "xy", "The bundle is cut short"},
      {head + U32(1) + entry("a", 0, ""), R"(The bundle gives the asset "a" the unknown kind 0)"},
      {head + U32(1) + entry("a", 8, ""), R"(The bundle gives the asset "a" the unknown kind 8)"},
      {head + U32(1) + entry("", 1, ""),
       R"(The bundle holds the asset name "", which is empty, not UTF-8 or holds a control character)"},
      {head + U32(2) + entry("a", 1, "") + entry("a", 2, ""), R"(The bundle holds the asset "a" twice)"},
      {head + U32(0) + "x", "The bundle has 1 bytes after its end"},
  };
  for (const auto& [bytes, expected] : cases) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(Refusal(bytes), expected);
  }
  const std::string whole = BundleFile::Write(Sample());
  // Every proper prefix must raise an error. An accepted one would give an empty string, which
  // fails the match.
  for (std::size_t size = 0; size < whole.size(); ++size)
    ASSERT_THAT(Refusal(whole.substr(0, size)), testing::StartsWith("The bundle ")) << size << " bytes";
}

TEST(BundleFileTest, TheManifestGivesTheDigestAssetsAndDependencies) {
  const std::string bytes = BundleFile::Write(Sample());
  const std::vector<BundleEntry> sample = Sample();
  // The bundle holds all the sample's entries but only two are passed, so the asset list follows
  // the argument while the digest follows the bytes.
  const std::vector<BundleEntry> two(sample.begin(), sample.begin() + 2);
  EXPECT_EQ(BundleFile::Manifest(bytes, two, {"lua", "core"}),
            "ManifestFileVersion: 1\nSHA256: " + bundles::ToHex(bundles::Sha256(bytes)) +
                "\nAssets:\n- Text/LuaFiles/main.lua\n- Icons/star\nDependencies:\n- lua\n- core\n");
  // The digest is SHA-256 of empty input, and both headings stay when their lists are empty.
  EXPECT_EQ(BundleFile::Manifest("", {}, {}),
            "ManifestFileVersion: 1\nSHA256: e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855\n"
            "Assets:\nDependencies:\n");
}

}  // namespace
