/*
 * Pins down the signed bundle list: a table of groups, units and files, followed by a 64-byte
 * signature. Tables are written with a private key and read back in two ways, one that verifies
 * the signature first and one for installed lists that takes no key. Both apply the same rules to
 * names and structure, so a valid signature does not excuse a bad table. Broken tables are made by
 * changing one thing in a shared sample, and malformed bytes are spelled out by hand.
 */
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "HandBytes.h"
#include "platform/bundles/BundleList.h"

namespace {

using bundles::BundleList;
using bundles::BundleListError;
using bundles::PrivateKey;
using bundles::ResourceTable;
using handbytes::Str;
using handbytes::U32;
using handbytes::U64;
using testing::HasSubstr;

// Generated on the first call and then shared, so what one line signs another can verify with the
// matching public half.
const PrivateKey& Key() {
  static const PrivateKey key = PrivateKey::Generate();
  return key;
}

// Other tests change this table by index: Groups[2] is the empty group, Units[1] is "lua" and
// Files[1] is "ui.manifest". Reordering the sample would change what they break.
ResourceTable Sample() {
  ResourceTable table;
  table.Groups = {{"ui", {"Prefabs/hero", "Icons/star"}}, {"lua", {"Text/LuaFiles/main.lua"}}, {"empty", {}}};
  table.Units = {{"ui", {"lua"}}, {"lua", {}}, {"empty", {}}};
  table.Files = {
      {"ui", 120, bundles::Sha256("ui")}, {"ui.manifest", 0, {}}, {"version.txt", 5, bundles::Sha256("1.2.3")}};
  return table;
}

// The message of the BundleListError that reading raises, or "" when it reads.
std::string Refusal(const std::function<void()>& read) {
  // Takes a callable so that both ways of reading go through the same check.
  try {
    read();
  } catch (const BundleListError& error) {
    return error.what();
  }
  return "";
}

// Fills the place of the signature. ReadInstalled cuts these bytes off without verifying them, so
// malformed bodies can be tested without signing.
const std::string Unsigned(64, '\0');

TEST(BundleListTest, ATableReadsBackAsWrittenWithOrWithoutVerifying) {
  for (const ResourceTable& table : {Sample(), ResourceTable{}}) {
    const std::string bytes = BundleList::Write(table, Key());
    EXPECT_EQ(BundleList::Read(bytes, Key().Public()), table);
    EXPECT_EQ(BundleList::ReadInstalled(bytes), table);
  }
  const ResourceTable table = Sample();
  // The lookup returns a pointer into the table itself, hence the comparison of addresses.
  EXPECT_EQ(table.GroupOf("Icons/star"), &table.Groups[0]);
  // Asset names match as a whole; a leading folder finds nothing.
  EXPECT_EQ(table.GroupOf("Icons"), nullptr);
  EXPECT_EQ(table.FindFile("version.txt"), &table.Files[2]);
  // "lua" is a group and a unit here but has no file record, and only files are searched.
  EXPECT_EQ(table.FindFile("lua"), nullptr);
}

TEST(BundleListTest, TheBytesAreLaidOutAsDocumented) {
  ResourceTable table;
  table.Groups = {{"g", {"a/b"}}};
  table.Units = {{"g", {"d"}}};
  table.Files = {{"f", 258, bundles::Sha256("f")}};
  const auto digest = table.Files[0].Sha256;
  // Three sections follow the version, each opening with its own count. The size 258 is 0x0102,
  // stored low byte first as 02 01 and six zeros, so a wrong byte order would show. The digest is
  // raw bytes with no length before it.
  const std::string body = "GHBL" + U32(1) + U32(1) + Str("g") + U32(1) + Str("a/b") + U32(1) + Str("g") + U32(1) +
                           Str("d") + U32(1) + Str("f") + U64(258) +
                           std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
  const std::string bytes = BundleList::Write(table, Key());
  ASSERT_EQ(bytes.size(), body.size() + 64);
  EXPECT_EQ(bytes.substr(0, body.size()), body);
  // The signature covers the whole body, magic and version included. Comparing it with a second
  // signing works only because the same key and body give the same bytes.
  const auto signature = Key().Sign(body);
  EXPECT_EQ(bytes.substr(body.size()), std::string(reinterpret_cast<const char*>(signature.data()), 64));
}

TEST(BundleListTest, AnyFlippedBitOrMissingByteOrOtherKeyFailsVerification) {
  const std::string bytes = BundleList::Write(Sample(), Key());
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    std::string flipped = bytes;
    // Flips one bit in each byte and moves through the bit positions: bit 0 in byte 0, bit 1 in
    // byte 9. A damaged magic also reports the signature, which shows that verification comes
    // before parsing.
    flipped[at] ^= static_cast<char>(1 << (at % 8));
    ASSERT_EQ(Refusal([&] { BundleList::Read(flipped, Key().Public()); }),
              "The bundle list's signature does not verify")
        << "byte " << at;
  }
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    const std::string cut = bytes.substr(0, size);
    // Below 64 bytes there is no room for a signature, so that case has its own message.
    const std::string expected =
        size < 64 ? "The bundle list is too short to be signed" : "The bundle list's signature does not verify";
    ASSERT_EQ(Refusal([&] { BundleList::Read(cut, Key().Public()); }), expected) << size << " bytes";
    // Without a key, a cut list still fails: the last 64 bytes are taken as the signature, so a
    // list that lost n bytes at the end loses n bytes of its body.
    ASSERT_THAT(Refusal([&] { BundleList::ReadInstalled(cut); }), HasSubstr("The bundle list")) << size << " bytes";
  }
  EXPECT_EQ(Refusal([&] { BundleList::Read(bytes, PrivateKey::Generate().Public()); }),
            "The bundle list's signature does not verify");
}

TEST(BundleListTest, AGroupKeyMustBeAPlainFileName) {
  // The second column is the name as the message shows it: a backslash doubled, and control bytes
  // and invalid UTF-8 as hex escapes, so a newline becomes \x0A. The last key is a three-byte
  // character with its final byte missing.
  const std::pair<std::string, std::string> keys[] = {
      {"", R"("")"},
      {".", R"(".")"},
      {"..", R"("..")"},
      {"a/b", R"("a/b")"},
      {"../x", R"("../x")"},
      {"..\\x", R"("..\\x")"},
      {"C:x", R"("C:x")"},
      {"/abs", R"("/abs")"},
      {"a\x01", R"("a\x01")"},
      {"a\x7F", R"("a\x7F")"},
      {"a\nb", R"("a\x0Ab")"},
      {"\xC0\xAF", R"("\xC0\xAF")"},  // "/" spelled in two bytes
      {"\xE2\x80", R"("\xE2\x80")"},
  };
  for (const auto& [key, quoted] : keys) {
    SCOPED_TRACE(quoted);
    ResourceTable table = Sample();
    table.Groups[1].Key = key;
    // The writer does not check names, so this list is properly signed and only the reader's own
    // rule can refuse it.
    const std::string bytes = BundleList::Write(table, Key());
    const std::string expected = "The group key " + quoted + " is not a plain file name";
    EXPECT_EQ(Refusal([&] { BundleList::Read(bytes, Key().Public()); }), expected);
    EXPECT_EQ(Refusal([&] { BundleList::ReadInstalled(bytes); }), expected);
  }
  ResourceTable table = Sample();
  // Spaces, dots, brackets and non-ASCII text are all allowed in a plain file name.
  table.Groups[0].Key = "ui-2.1 (final) — 東";
  EXPECT_EQ(BundleList::ReadInstalled(BundleList::Write(table, Key())), table);
}

TEST(BundleListTest, EveryOtherBrokenRuleNamesItsCulprit) {
  // Each change breaks one rule. Asset names must be unique across the whole table, so
  // "Icons/star" clashes with the first group, and a repeat inside one group is caught as well.
  const std::pair<std::function<void(ResourceTable&)>, std::string> cases[] = {
      {[](ResourceTable& t) { t.Groups[2].Key = "ui"; }, R"(The group key "ui" comes twice)"},
      {[](ResourceTable& t) { t.Groups[2].Assets = {"Icons/star"}; }, R"(The asset "Icons/star" comes twice)"},
      {[](ResourceTable& t) {
         t.Groups[2].Assets = {"a", "a"};
       },
       R"(The asset "a" comes twice)"},
      {[](ResourceTable& t) { t.Groups[2].Assets = {""}; },
       R"(The asset name "" of the group "empty" is empty, not UTF-8 or holds a control character)"},
      {[](ResourceTable& t) { t.Groups[2].Assets = {"a\tb"}; },
       R"(The asset name "a\x09b" of the group "empty" is empty, not UTF-8 or holds a control character)"},
      {[](ResourceTable& t) { t.Units[1].Name = "../lua"; }, R"(The unit name "../lua" is not a plain file name)"},
      {[](ResourceTable& t) { t.Units[1].Name = "ui"; }, R"(The unit "ui" comes twice)"},
      {[](ResourceTable& t) { t.Units[0].Dependencies = {"x/y"}; }, R"(The dependency "x/y" is not a plain file name)"},
      {[](ResourceTable& t) { t.Files[1].Name = "/etc/passwd"; },
       R"(The file name "/etc/passwd" is not a plain file name)"},
      {[](ResourceTable& t) { t.Files[1].Name = "ui"; }, R"(The file name "ui" comes twice)"},
      {[](ResourceTable& t) { t.Files[1].Name = BundleList::FileName; },
       R"(The file name "asset_bindle_config.bin" is the bundle list's own)"},
  };
  for (const auto& [breakRule, expected] : cases) {
    SCOPED_TRACE(expected);
    // A fresh sample each time keeps one case's damage out of the next.
    ResourceTable table = Sample();
    breakRule(table);
    EXPECT_EQ(Refusal([&] { BundleList::ReadInstalled(BundleList::Write(table, Key())); }), expected);
  }
}

TEST(BundleListTest, MalformedBytesAreRefusedBeforeAnythingIsAllocatedForThem) {
  const std::string head = "GHBL" + U32(1);
  const std::string none = U32(0);
  // A count is refused when the bytes left could not hold that many of the smallest items. A file
  // record needs at least 4 + 8 + 32 = 44 bytes, so with a 30-byte digest the 43 bytes left fail
  // the count. With 31 the count passes, but the one-letter name makes the record 45 bytes and it
  // is cut short.
  const std::pair<std::string, std::string> cases[] = {
      {std::string(63, '\0'), "The bundle list is too short to be signed"},
      {"", R"(The bundle list does not start with "GHBL")"},
      {"GHB", R"(The bundle list does not start with "GHBL")"},
      {"GHBN" + U32(1) + none + none + none, R"(The bundle list does not start with "GHBL")"},
      {"GHBL" + U32(2) + none + none + none, "The bundle list is of format version 2, and this host reads version 1"},
      {head + U32(0xFFFFFFFF), "The bundle list counts 4294967295 items in 0 bytes"},
      {head + U32(2) + Str("g") + none, "The bundle list counts 2 items in 9 bytes"},
      {head + U32(1) + U32(0xFFFFFFFF) + none + none + none, "The bundle list is cut short"},
      {head + U32(1) + Str("g") + U32(0x40000000) + none + none, "The bundle list counts 1073741824 items in 8 bytes"},
      {head + none + U32(1) + Str("u") + U32(0xFFFFFFFF), "The bundle list counts 4294967295 items in 0 bytes"},
      {head + none + none + U32(1) + Str("f") + U64(1) + std::string(30, 'd'),
       "The bundle list counts 1 items in 43 bytes"},
      {head + none + none + U32(1) + Str("f") + U64(1) + std::string(31, 'd'), "The bundle list is cut short"},
      {head + none + none + none + "x", "The bundle list has 1 bytes after its end"},
      {head + none + none, "The bundle list is cut short"},
  };
  for (const auto& [body, expected] : cases) {
    SCOPED_TRACE(expected);
    // The case about being too short must stay at 63 bytes; the others get a signature's worth of
    // filler. The empty body then passes the length check and fails on its magic.
    const std::string bytes = expected.ends_with("signed") ? body : body + Unsigned;
    EXPECT_EQ(Refusal([&] { BundleList::ReadInstalled(bytes); }), expected);
  }
  // The same head with three zero counts reads as an empty table, so the refusals above come from
  // what follows the head.
  EXPECT_EQ(BundleList::ReadInstalled(head + none + none + none + Unsigned), ResourceTable{});
}

}  // namespace
