/*
 * Turns named assets into the bytes of one bundle and back, and makes the manifest text for it.
 * Write and Read mirror each other field by field: magic, version, entry count, then name, kind,
 * length and bytes for each entry, so a change to one needs the same change in the other. Write
 * stores its entries as given, while Read checks them and raises BundleFormatError at the first
 * one that breaks a rule.
 */
#include "BundleFile.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "ByteCodec.h"
#include "Digest.h"
#include "Names.h"

namespace bundles {
namespace {

using engine::AssetKind;

constexpr std::string_view Magic = "GHBN";
constexpr std::uint32_t Version = 1;

// A bundle stores the kind as the enumeration's value, so the format fixes the values.
static_assert(static_cast<int>(AssetKind::Text) == 1 && static_cast<int>(AssetKind::Sprite) == 2 &&
              static_cast<int>(AssetKind::AudioClip) == 3 && static_cast<int>(AssetKind::Material) == 4 &&
              static_cast<int>(AssetKind::Font) == 5 && static_cast<int>(AssetKind::Template) == 6 &&
              static_cast<int>(AssetKind::DataAsset) == 7);

// The least bytes an entry takes: its name's length, its kind and its length.
constexpr std::size_t EntrySize = 4 + 1 + 8;

}  // namespace

std::string BundleFile::Write(const std::vector<BundleEntry>& entries) {
  ByteWriter out;
  out.Raw(Magic);
  out.U32(Version);
  out.Count(entries.size());
  for (const BundleEntry& entry : entries) {
    out.String(entry.Name);
    out.U8(static_cast<std::uint8_t>(entry.Kind));
    out.U64(entry.Bytes.size());
    out.Raw(entry.Bytes);
  }
  return out.Take();
}

std::vector<BundleEntry> BundleFile::Read(std::string_view bytes) {
  ByteReader<BundleFormatError> in(bytes, "The bundle");
  // Asking for no more bytes than there are gives an input shorter than the magic this message
  // too, not "is cut short": "GH" yields two bytes, which compare unequal.
  if (in.Raw(std::min(bytes.size(), Magic.size())) != Magic) in.Fail("does not start with \"GHBN\"");
  if (const std::uint32_t version = in.U32(); version != Version)
    in.Fail("is of format version " + std::to_string(version) + ", and this host reads version 1");
  // Count refuses a number the remaining bytes cannot hold before the vector is allocated: with
  // 130 bytes left, at most 130 / 13 = 10 entries pass.
  std::vector<BundleEntry> entries(in.Count(EntrySize));
  // The set's views point into the names inside entries, so the vector must not grow, nor a name
  // change once inserted, while the set is in use.
  std::set<std::string_view> names;
  for (BundleEntry& entry : entries) {
    entry.Name = in.String();
    if (!IsCleanText(entry.Name))
      in.Fail("holds the asset name " + Quoted(entry.Name) +
              ", which is empty, not UTF-8 or holds a control character");
    if (!names.insert(entry.Name).second) in.Fail("holds the asset " + Quoted(entry.Name) + " twice");
    const std::uint8_t kind = in.U8();
    // The kinds run from 1 to 7 without a gap, so two comparisons suffice before the cast: 0 and 8
    // are both refused.
    if (kind < static_cast<int>(AssetKind::Text) || kind > static_cast<int>(AssetKind::DataAsset))
      in.Fail("gives the asset " + Quoted(entry.Name) + " the unknown kind " + std::to_string(kind));
    entry.Kind = static_cast<AssetKind>(kind);
    entry.Bytes = in.Raw(in.U64());
  }
  in.ExpectEnd();
  return entries;
}

std::string BundleFile::Manifest(std::string_view bundleBytes, const std::vector<BundleEntry>& entries,
                                 const std::vector<std::string>& dependencies) {
  std::string text = "ManifestFileVersion: 1\nSHA256: " + ToHex(Sha256(bundleBytes)) + "\nAssets:\n";
  for (const BundleEntry& entry : entries) text += "- " + entry.Name + "\n";
  text += "Dependencies:\n";
  for (const std::string& dependency : dependencies) text += "- " + dependency + "\n";
  return text;
}

}  // namespace bundles
