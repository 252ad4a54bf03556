/*
 * Encodes a resource table as signed bytes and decodes it again. Write lays out groups, units and
 * files in that order and appends a signature over all of them. Read splits the signature off,
 * verifies it and hands the rest to Parse, which ReadInstalled reaches without verifying. Parse
 * must consume fields in the order Write emits them, and it passes the finished table through
 * CheckTable before returning it.
 */
#include "BundleList.h"

#include <algorithm>
#include <cstdint>

#include "ByteCodec.h"
#include "TableRules.h"

namespace bundles {
namespace {

constexpr std::string_view Magic = "GHBL";
constexpr std::uint32_t Version = 1;

// The least bytes an item takes, for refusing counts the bytes cannot hold.
constexpr std::size_t StringSize = 4;
// A key takes at least its four length bytes and the list after it at least its four count bytes,
// so 80 bytes can hold no more than 10 groups.
constexpr std::size_t GroupSize = StringSize + 4;
constexpr std::size_t UnitSize = StringSize + 4;
// A length of 4, a size of 8 and a digest of 32 make 44 bytes for a file with an empty name.
constexpr std::size_t FileSize = StringSize + 8 + std::tuple_size_v<Sha256Digest>;

using Reader = ByteReader<BundleListError>;

std::vector<std::string> ReadStrings(Reader& in) {
  std::vector<std::string> strings(in.Count(StringSize));
  for (std::string& text : strings) text = in.String();
  return strings;
}

void WriteStrings(ByteWriter& out, const std::vector<std::string>& strings) {
  out.Count(strings.size());
  for (const std::string& text : strings) out.String(text);
}

ResourceTable Parse(std::string_view body) {
  Reader in(body, "The bundle list");
  if (in.Raw(std::min(body.size(), Magic.size())) != Magic) in.Fail("does not start with \"GHBL\"");
  if (const std::uint32_t version = in.U32(); version != Version)
    in.Fail("is of format version " + std::to_string(version) + ", and this host reads version 1");
  ResourceTable table;
  table.Groups.resize(in.Count(GroupSize));
  for (AssetGroup& group : table.Groups) {
    group.Key = in.String();
    group.Assets = ReadStrings(in);
  }
  table.Units.resize(in.Count(UnitSize));
  for (BundleUnit& unit : table.Units) {
    unit.Name = in.String();
    unit.Dependencies = ReadStrings(in);
  }
  table.Files.resize(in.Count(FileSize));
  for (FileRecord& file : table.Files) {
    file.Name = in.String();
    file.Size = in.U64();
    // The digest has no length field before it. Raw gives exactly the array's size or raises, so
    // the copy fills the array and cannot run past it.
    const std::string_view digest = in.Raw(file.Sha256.size());
    std::copy(digest.begin(), digest.end(), file.Sha256.begin());
  }
  in.ExpectEnd();
  CheckTable(table);
  return table;
}

// The signature is the last bytes; what comes before it is what it signs.
std::string_view Signed(std::string_view bytes) {
  // An input of exactly the signature's size passes here with an empty body, which Parse then
  // refuses at the magic.
  if (bytes.size() < std::tuple_size_v<Signature>) throw BundleListError("The bundle list is too short to be signed");
  return bytes.substr(0, bytes.size() - std::tuple_size_v<Signature>);
}

}  // namespace

std::string BundleList::Write(const ResourceTable& table, const PrivateKey& key) {
  ByteWriter out;
  out.Raw(Magic);
  out.U32(Version);
  out.Count(table.Groups.size());
  for (const AssetGroup& group : table.Groups) {
    out.String(group.Key);
    WriteStrings(out, group.Assets);
  }
  out.Count(table.Units.size());
  for (const BundleUnit& unit : table.Units) {
    out.String(unit.Name);
    WriteStrings(out, unit.Dependencies);
  }
  out.Count(table.Files.size());
  for (const FileRecord& file : table.Files) {
    out.String(file.Name);
    out.U64(file.Size);
    out.Raw({reinterpret_cast<const char*>(file.Sha256.data()), file.Sha256.size()});
  }
  std::string bytes = out.Take();
  // Signed before the append, since the signature covers only the bytes in front of it.
  const Signature signature = key.Sign(bytes);
  bytes.append(reinterpret_cast<const char*>(signature.data()), signature.size());
  return bytes;
}

ResourceTable BundleList::Read(std::string_view bytes, const PublicKey& key) {
  const std::string_view body = Signed(bytes);
  Signature signature{};
  // The signature starts where the body ends, and Signed has made sure that exactly its size
  // remains.
  std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(body.size()), bytes.end(), signature.begin());
  if (!key.Verifies(body, signature)) throw BundleListError("The bundle list's signature does not verify");
  return Parse(body);
}

ResourceTable BundleList::ReadInstalled(std::string_view bytes) { return Parse(Signed(bytes)); }

}  // namespace bundles
