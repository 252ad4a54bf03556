/*
 * Finds asset files by path and kind, builds assets from their bytes and keeps those it loaded
 * from files. One table of suffixes decides the kind, both when a path is looked up and when a
 * folder is listed. Load asks the overlay and then FindAssetFile, while LoadAll goes through a
 * folder; both reach LoadFile, which returns the asset already held for a file or has ReadAsset
 * build it. MakeAsset builds from given bytes and keeps nothing. Shader property ids come from a
 * table of their own, shared by all materials.
 */
#include "Resources.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "Fields.h"
#include "JsonFile.h"
#include "Template.h"
#include "TypeRegistry.h"

namespace engine {
namespace {

// One row of the table below. A kind may have several rows, and FindAssetFile tries them in table
// order.
struct KindSuffix {
  AssetKind Kind;
  std::string_view Suffix;
};

// Compound suffixes come before any suffix they end with, so the longest one wins.
constexpr std::array KindSuffixes{
    KindSuffix{AssetKind::Template, ".prefab.json"},
    KindSuffix{AssetKind::DataAsset, ".asset.json"},
    KindSuffix{AssetKind::Material, ".mat.json"},
    KindSuffix{AssetKind::Text, ".txt"},
    KindSuffix{AssetKind::Text, ".bytes"},
    KindSuffix{AssetKind::Text, ".xml"},
    KindSuffix{AssetKind::Text, ".csv"},
    KindSuffix{AssetKind::Sprite, ".png"},
    KindSuffix{AssetKind::Sprite, ".jpg"},
    KindSuffix{AssetKind::AudioClip, ".wav"},
    KindSuffix{AssetKind::AudioClip, ".ogg"},
    KindSuffix{AssetKind::AudioClip, ".mp3"},
    KindSuffix{AssetKind::Font, ".ttf"},
    KindSuffix{AssetKind::Font, ".otf"},
};

// The name must be longer than the suffix, so a file called just ".txt" has no kind. The result
// points into the constant table and does not expire.
const KindSuffix* SuffixOf(const std::string& fileName) {
  for (const auto& entry : KindSuffixes)
    if (fileName.size() > entry.Suffix.size() && fileName.ends_with(entry.Suffix)) return &entry;
  return nullptr;
}

bool Matches(AssetKind wanted, AssetKind actual) { return wanted == AssetKind::Any || wanted == actual; }

// A material file: {"shader": name, "properties": {name: number or [x, y, z, w]}}. A number is
// a float property, a list of up to four numbers a vector property padded with zeros.
std::shared_ptr<Material> ReadMaterial(const std::string& where, const nlohmann::json& tree) {
  FieldReader fields(where, tree);
  auto material = std::make_shared<Material>();
  fields.Read("shader", material->Shader);
  if (fields.Has("properties")) {
    const auto& authored = tree["properties"];
    if (!authored.is_object()) fields.Fail("properties", "object expected");
    for (const auto& [name, value] : authored.items()) {
      if (value.is_number()) {
        material->Floats.emplace(name, value.get<float>());
        continue;
      }
      std::vector<float> parts;
      if (value.is_array() && value.size() <= 4)
        for (const auto& part : value)
          if (part.is_number()) parts.push_back(part.get<float>());
      // Items that are not numbers were left out of parts, so [1, "a"] fails with one part against
      // two items. An empty list, a list of more than four and a value that is neither number nor
      // list all leave parts empty.
      if (parts.empty() || parts.size() != value.size())
        fields.Fail("properties", "property \"" + name + "\" must be a number or up to four numbers");
      parts.resize(4, 0.0f);
      material->Vectors.emplace(name, Vector4{parts[0], parts[1], parts[2], parts[3]});
    }
  }
  for (const auto& [key, value] : tree.items())
    if (key != "shader" && key != "properties") throw AuthoringError(where + ": unknown field \"" + key + "\"");
  return material;
}

// Ids are handed out in order of first use; the table lives as long as the process.
std::vector<std::string>& PropertyNames() {
  static std::vector<std::string> names;
  return names;
}

// Throws for an id that PropertyToID has not handed out. The reference points into a vector that
// grows, so it must not be held while new names are added.
const std::string& PropertyName(int id) {
  const auto& names = PropertyNames();
  if (id < 0 || static_cast<std::size_t>(id) >= names.size())
    throw std::out_of_range("No shader property has the id " + std::to_string(id));
  return names[static_cast<std::size_t>(id)];
}

std::shared_ptr<DataAsset> ReadDataAsset(const std::string& where, const nlohmann::json& tree) {
  // The order of the tests matters: on a const tree, tree["type"] may be used only once contains
  // has shown that the key is there.
  if (!tree.is_object() || !tree.contains("type") || !tree["type"].is_string())
    throw AuthoringError(where + ": a data asset needs a \"type\" text");
  const auto typeName = tree["type"].get<std::string>();
  std::shared_ptr<DataAsset> asset = TypeRegistry<DataAsset>::Create(typeName);
  if (!asset) throw AuthoringError(where + ": unknown data-asset type \"" + typeName + "\"");
  for (const auto& [key, value] : tree.items())
    if (key != "type" && key != "fields") throw AuthoringError(where + ": unknown field \"" + key + "\"");
  // The record reads its own fields through this reader, and RejectUnknown runs after it because
  // only then is it known which fields were asked for.
  FieldReader fields(where, MemberOrNull(tree, "fields"));
  asset->ReadFields(fields);
  fields.RejectUnknown();
  return asset;
}

// Images and fonts are not decoded, so bytes() is asked only for the other kinds: their files are
// never read.
template <class Bytes>
std::shared_ptr<Asset> ReadAsset(AssetKind kind, const std::string& where, Bytes&& bytes) {
  switch (kind) {
    case AssetKind::Text: {
      auto text = std::make_shared<TextAsset>();
      text->SetBytes(bytes());
      return text;
    }
    case AssetKind::Sprite: return std::make_shared<Sprite>();
    case AssetKind::AudioClip: return AudioClip::Decode(where, bytes());
    case AssetKind::Font: return std::make_shared<Font>();
    case AssetKind::Material: return ReadMaterial(where, ParseJson(where, bytes()));
    case AssetKind::Template: {
      auto authored = std::make_shared<Template>();
      authored->Tree = ParseJson(where, bytes());
      if (!authored->Tree.is_object()) throw AuthoringError(where + ": a template is one object");
      return authored;
    }
    case AssetKind::DataAsset: return ReadDataAsset(where, ParseJson(where, bytes()));
    case AssetKind::Any: break;
  }
  // Any is a wildcard for lookups and has no format to read, so it leaves the switch and ends
  // here.
  throw std::invalid_argument(where + ": an asset is of one kind, not any");
}

// Names between single slashes, none of them "." or "..": the path is its own normal form, as most
// asset paths are, and needs no normalising.
bool IsPlainRelative(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  for (std::size_t start = 0;;) {
    const std::size_t slash = path.find('/', start);
    // For the last name slash is npos, and the huge count that results makes substr take the rest.
    // "a/b" passes "a" and returns true at "b"; "a//b" fails on the empty name between the
    // slashes.
    const std::string_view name = path.substr(start, slash - start);
    if (name.empty() || name == "." || name == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

}  // namespace

// An id is the name's index in the shared table: the first new name gets 0, the next 1, and a
// repeated name gets its earlier id back. Names must not be removed or reordered, or ids already
// given out would point to others.
int Material::PropertyToID(std::string_view name) {
  auto& names = PropertyNames();
  const auto found = std::find(names.begin(), names.end(), name);
  if (found != names.end()) return static_cast<int>(found - names.begin());
  names.emplace_back(name);
  return static_cast<int>(names.size() - 1);
}

void Material::SetFloat(std::string_view name, float value) { Floats.insert_or_assign(std::string(name), value); }
// The id is turned back into its name, so both forms write the same entry.
void Material::SetFloat(int id, float value) { SetFloat(PropertyName(id), value); }

float Material::GetFloat(std::string_view name) const {
  const auto found = Floats.find(name);
  return found == Floats.end() ? 0.0f : found->second;
}

void Material::SetVector(std::string_view name, const Vector4& value) {
  Vectors.insert_or_assign(std::string(name), value);
}
void Material::SetVector(int id, const Vector4& value) { SetVector(PropertyName(id), value); }

Vector4 Material::GetVector(std::string_view name) const {
  const auto found = Vectors.find(name);
  return found == Vectors.end() ? Vector4{} : found->second;
}

// The maps are copied by value, so writing to the copy leaves this material alone. The copy is not
// entered in a store, whose later loads still give the original.
std::shared_ptr<Material> Material::Copy() const {
  auto copy = std::make_shared<Material>();
  copy->Shader = Shader;
  copy->Floats = Floats;
  copy->Vectors = Vectors;
  copy->_name = Name();
  copy->_file = File();
  return copy;
}

ResourceStore::ResourceStore(std::filesystem::path root) : _root(std::move(root)) {}

// An empty result means that the path names nothing in the store; callers test for it before
// touching the disk.
std::filesystem::path ResourceStore::Resolve(std::string_view path) const {
  if (IsPlainRelative(path)) return _root / path;
  // Asset paths name files below the store; anything that climbs out of it names nothing.
  const std::filesystem::path relative = std::filesystem::path(path).lexically_normal();
  // Normalising moves any climb to the front: "a/../../b" becomes "../b" and is refused, while
  // "a/../b" becomes "b" and passes. The empty test comes first because an empty path has no first
  // component to look at.
  if (relative.empty() || relative.is_absolute() || relative.has_root_name() || *relative.begin() == "..") return {};
  return _root / relative;
}

std::optional<std::string> ResourceStore::AssetPathOf(const std::filesystem::path& relativeFile) {
  const std::string path = relativeFile.generic_string();
  // Only the last component is matched, so "Text/.txt" has no kind although the whole path is
  // longer than the suffix.
  const KindSuffix* suffix = SuffixOf(relativeFile.filename().string());
  if (!suffix) return std::nullopt;
  return path.substr(0, path.size() - suffix->Suffix.size());
}

std::optional<AssetFile> ResourceStore::FindAssetFile(std::string_view path, AssetKind kind) const {
  const std::filesystem::path base = Resolve(path);
  if (base.empty()) return std::nullopt;
  // For Any the first row with an existing file wins: where Icon.prefab.json and Icon.png lie side
  // by side, "Icon" is the template.
  for (const auto& entry : KindSuffixes) {
    if (!Matches(kind, entry.Kind)) continue;
    std::filesystem::path file = base;
    // Appending keeps dots that belong to the name: "main.lua" becomes "main.lua.txt", where
    // replacing the extension would give "main.txt".
    file += std::string(entry.Suffix);
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) return AssetFile{file, entry.Kind};
  }
  return std::nullopt;
}

std::shared_ptr<Asset> ResourceStore::Load(std::string_view path, AssetKind kind) {
  // Recorded before the lookup, so a request that finds nothing or throws is listed too.
  _requests.push_back({std::string(path), kind, false});
  if (_overlay)
    if (std::optional<std::shared_ptr<Asset>> overlaid = _overlay(path, kind)) return *std::move(overlaid);
  const std::optional<AssetFile> found = FindAssetFile(path, kind);
  return found ? LoadFile(found->File, found->Kind) : nullptr;
}

std::vector<std::shared_ptr<Asset>> ResourceStore::LoadAll(std::string_view folder, AssetKind kind) {
  _requests.push_back({std::string(folder), kind, true});
  std::vector<std::shared_ptr<Asset>> assets;
  // An empty folder name stands for the root and is handled here, since Resolve answers it with an
  // empty path.
  const std::filesystem::path directory = folder.empty() ? _root : Resolve(folder);
  std::error_code error;
  if (directory.empty() || !std::filesystem::is_directory(directory, error)) return assets;
  std::vector<std::pair<std::filesystem::path, AssetKind>> files;
  for (const auto& item : std::filesystem::directory_iterator(directory, error)) {
    if (!item.is_regular_file()) continue;
    const KindSuffix* suffix = SuffixOf(item.path().filename().string());
    if (suffix && Matches(kind, suffix->Kind)) files.emplace_back(item.path(), suffix->Kind);
  }
  // A directory is listed in no set order. The files share one directory, so sorting by path
  // orders them by name and makes the result repeatable.
  std::sort(files.begin(), files.end());
  for (const auto& [file, fileKind] : files) assets.push_back(LoadFile(file, fileKind));
  return assets;
}

std::shared_ptr<Asset> ResourceStore::MakeAsset(AssetKind kind, std::string_view path, std::string bytes,
                                                const std::string& where) {
  // Moving the bytes out is possible because ReadAsset calls this at most once, in the single case
  // that runs.
  std::shared_ptr<Asset> asset = ReadAsset(kind, where, [&bytes] { return std::move(bytes); });
  // Without a slash rfind gives npos, and adding 1 wraps to 0, so "main" is kept whole;
  // "Text/main" gives "main" as well.
  asset->_name = std::string(path.substr(path.rfind('/') + 1));
  return asset;
}

std::shared_ptr<Asset> ResourceStore::LoadFile(const std::filesystem::path& file, AssetKind kind) {
  // Loads of one file share one object, so a change to it is seen by each holder; Material::Copy
  // gives a separate one.
  if (const auto loaded = _loaded.find(file.native()); loaded != _loaded.end()) return loaded->second;
  std::shared_ptr<Asset> asset = ReadAsset(kind, file.string(), [&file] { return ReadBinaryFile(file); });
  const std::string fileName = file.filename().string();
  asset->_name = fileName.substr(0, fileName.size() - SuffixOf(fileName)->Suffix.size());
  asset->_file = file;
  // Entered only once the asset is complete, so a file that failed to load is read afresh at the
  // next request.
  _loaded.emplace(file.native(), asset);
  return asset;
}

}  // namespace engine
