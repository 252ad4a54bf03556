#pragma once
// The kit's persisted switch that makes bundles load from the packaged data folder. It lives in
// the engine's preference store and reads true until it is cleared: a fresh installation has
// only its packaged bundles.
namespace bundles {

class PackagedFolderFlag {
 public:
  static bool Get();
  static void Set(bool value);
};

}  // namespace bundles
