#pragma once
// Hands out the active asset factory, made at the first call and kept for the process.
#include <memory>

#include "IAssetFactory.h"

namespace host {

class Factorys {
 public:
  // The resource-store proxy factory; none while loading from resources is switched off.
  static IAssetFactory* GetAssetFactory();

 private:
  static inline bool m_bLoadFromResource = true;
  static inline std::unique_ptr<IAssetFactory> m_AssetFactory;
};

}  // namespace host
