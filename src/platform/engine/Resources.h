#pragma once
// The built-in resource store: a folder of asset files, named by their paths without the kind
// suffix. The suffixes of each kind and the formats of data assets and materials are in
// docs/content.md. Loading by path and kind finds nothing when the file there is of another
// kind. Loaded assets stay with the store.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Math.h"
#include "Object.h"

namespace engine {

class FieldReader;
class Template;  // Template.h: kept apart with the JSON library it needs

enum class AssetKind { Any, Text, Sprite, AudioClip, Material, Font, Template, DataAsset };

class Asset : public Object {
 public:
  virtual std::string_view TypeName() const = 0;
  const std::string& Name() const { return _name; }            // the file name without the kind suffix
  const std::filesystem::path& File() const { return _file; }  // empty for an asset made from bytes

 private:
  friend class ResourceStore;
  friend class Material;  // its copies keep the name and file
  std::string _name;
  std::filesystem::path _file;
};

#define ENGINE_ASSET_KIND(K) \
 public:                     \
  static constexpr AssetKind StoredKind = AssetKind::K;

class TextAsset : public Asset {
  ENGINE_TYPE_NAME(TextAsset)
  ENGINE_ASSET_KIND(Text)
 public:
  const std::string& Text() const { return _bytes; }
  const std::string& Bytes() const { return _bytes; }
  void SetBytes(std::string bytes) { _bytes = std::move(bytes); }

 private:
  std::string _bytes;
};

// Images and fonts are not decoded: the host only passes them on by reference.
class Sprite : public Asset {
  ENGINE_TYPE_NAME(Sprite)
  ENGINE_ASSET_KIND(Sprite)
};

// A clip read from a sound file is decoded whole the first time its samples are asked for, which
// is when it first sounds in a mix that goes somewhere; its length is known from the header.
class AudioClip : public Asset {
  ENGINE_TYPE_NAME(AudioClip)
  ENGINE_ASSET_KIND(AudioClip)
 public:
  // Interleaved samples in -1 to 1, frames of channels samples each.
  AudioClip(int channels, int frequency, std::vector<float> samples);
  // A WAV, Ogg Vorbis or other sound file; raises AuthoringError naming where when it is not one.
  // Only its header is read here: the samples are decoded when first asked for, which is when
  // the clip first plays, so that a game's music costs its start nothing.
  static std::shared_ptr<AudioClip> Decode(const std::string& where, std::string bytes);

  int Channels() const { return _channels; }
  int Frequency() const { return _frequency; }  // frames per second
  // What the file's header gives until the clip is decoded, then what the file held.
  std::int64_t Frames() const { return _frames; }
  double Length() const { return static_cast<double>(Frames()) / _frequency; }  // seconds
  const std::vector<float>& Samples() const;

  // The clip's length in frames, and its samples, at another rate: band-limited, converted the
  // first time they are asked for at that rate and kept for the next (the mix asks at one rate).
  std::int64_t FramesAt(int rate) const;
  const std::vector<float>& SamplesAt(int rate) const;

 private:
  AudioClip(int channels, int frequency, std::int64_t frames, std::string encoded);

  int _channels;
  int _frequency;
  mutable std::int64_t _frames;
  mutable std::string _encoded;  // the file until it is decoded
  mutable std::vector<float> _samples;
  mutable int _convertedRate = 0;
  mutable std::vector<float> _converted;
};

class Font : public Asset {
  ENGINE_TYPE_NAME(Font)
  ENGINE_ASSET_KIND(Font)
};

// A shader name and its named float and 4-vector properties. Properties are also addressed by
// the ids of PropertyToID, which stay the same for a name for the whole process.
class Material : public Asset {
  ENGINE_TYPE_NAME(Material)
  ENGINE_ASSET_KIND(Material)
 public:
  std::string Shader;
  std::map<std::string, float, std::less<>> Floats;
  std::map<std::string, Vector4, std::less<>> Vectors;

  static int PropertyToID(std::string_view name);

  // Setting a property the material lacks adds it; reading one it lacks gives 0.
  void SetFloat(std::string_view name, float value);
  void SetFloat(int id, float value);
  float GetFloat(std::string_view name) const;
  void SetVector(std::string_view name, const Vector4& value);
  void SetVector(int id, const Vector4& value);
  Vector4 GetVector(std::string_view name) const;
  bool HasProperty(std::string_view name) const { return Floats.contains(name) || Vectors.contains(name); }

  // A material of its own with the same shader and properties, for a user that writes them.
  std::shared_ptr<Material> Copy() const;
};

// Base of the records authored as data assets. Each record class registers its type name and
// reads its own fields.
class DataAsset : public Asset {
  ENGINE_ASSET_KIND(DataAsset)
 public:
  virtual void ReadFields(FieldReader& fields) = 0;
};

struct StoreRequest {
  std::string Path;
  AssetKind Kind;
  bool Folder;  // a LoadAll
  friend bool operator==(const StoreRequest&, const StoreRequest&) = default;
};

struct AssetFile {
  std::filesystem::path File;
  AssetKind Kind;
};

class ResourceStore {
 public:
  explicit ResourceStore(std::filesystem::path root);

  const std::filesystem::path& Root() const { return _root; }

  // The path of the asset that a file below the store holds, given relative to the store
  // ("Text/LuaFiles/main.lua.txt" holds "Text/LuaFiles/main.lua"), or none for a file of no kind.
  static std::optional<std::string> AssetPathOf(const std::filesystem::path& relativeFile);
  // The file that Load reads for path and kind, or none. Not a request.
  std::optional<AssetFile> FindAssetFile(std::string_view path, AssetKind kind) const;
  // The asset that a file of the kind holding bytes loads as, for assets that reach the engine
  // other than as files of a store (the entries of content bundles). It is named by the path's
  // last component; where names it in errors, which are those of Load. The kind is not Any.
  static std::shared_ptr<Asset> MakeAsset(AssetKind kind, std::string_view path, std::string bytes,
                                          const std::string& where);

  // Assets that take the place of the folder's own: those of the content version installed beside
  // the game. Load asks it first and reads the folder for a path it gives no answer for; its
  // answer of null, for a path it holds as another kind, stands. LoadAll reads the folder alone.
  using Overlay = std::function<std::optional<std::shared_ptr<Asset>>(std::string_view path, AssetKind kind)>;
  void SetOverlay(Overlay overlay) { _overlay = std::move(overlay); }

  // None when no file of that kind lies at path. A malformed data asset, template or material
  // raises an AuthoringError naming the file.
  std::shared_ptr<Asset> Load(std::string_view path, AssetKind kind);
  template <class T>
  std::shared_ptr<T> Load(std::string_view path) {
    return std::dynamic_pointer_cast<T>(Load(path, T::StoredKind));
  }
  // Every asset of the kind directly in folder, in file-name order.
  std::vector<std::shared_ptr<Asset>> LoadAll(std::string_view folder, AssetKind kind);

  // Every request made of the store, in order: what was asked, not what was found.
  const std::vector<StoreRequest>& Requests() const { return _requests; }

 private:
  std::shared_ptr<Asset> LoadFile(const std::filesystem::path& file, AssetKind kind);
  std::filesystem::path Resolve(std::string_view path) const;

  std::filesystem::path _root;
  Overlay _overlay;
  // By the file's path as the store spells it, which is always the same for one file.
  std::unordered_map<std::string, std::shared_ptr<Asset>> _loaded;
  std::vector<StoreRequest> _requests;
};

}  // namespace engine
