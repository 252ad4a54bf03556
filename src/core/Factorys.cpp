/*
 * Lends out one lazily built factory; the static unique_ptr owns it, so callers must not delete
 * it.
 */
#include "Factorys.h"

#include "ResourceAssetProxyFactory.h"

namespace host {

IAssetFactory* Factorys::GetAssetFactory() {
  if (m_AssetFactory) return m_AssetFactory.get();
  if (m_bLoadFromResource) m_AssetFactory = std::make_unique<ResourceAssetProxyFactory>();
  return m_AssetFactory.get();
}

}  // namespace host
