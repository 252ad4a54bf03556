/*
 * Pairs each table asset with a plain row struct: the asset owns a vector of rows and fills it in
 * ReadFields, while the row knows nothing of the engine. Numbers and flags have initial values, so
 * an object that has not been read yet is still well defined.
 */
#pragma once
// The records authored as data assets: build settings, screen settings, and the level-control and
// experience tables. Fields keep their authored names and declaration order.
#include <cstdint>
#include <string>
#include <vector>

#include "Device.h"
#include "platform/engine/Resources.h"

namespace host {

class VersionToolData : public engine::DataAsset {
  ENGINE_TYPE_NAME(VersionToolData)
 public:
  AndroidChannel androidChannel = AndroidChannel::Null;
  bool OpenAPK = false;
  // Game::Start switches the "Reporter" scene object on or off by this flag.
  bool OpenLog = false;
  bool OpenTestAD = false;

  void ReadFields(engine::FieldReader& fields) override;
};

struct ProductConfig {
  std::string ID;
  std::string CompanyName;
  std::string ProductName;
  std::int32_t ScreenLong = 0;
  std::int32_t ScreenShort = 0;
  bool LandScape = false;
};

class ProductConfigList : public engine::DataAsset {
  ENGINE_TYPE_NAME(ProductConfigList)
 public:
  // Needs at least one entry, or Game::Start throws before it registers the systems.
  std::vector<ProductConfig> list;

  void ReadFields(engine::FieldReader& fields) override;
};

struct CtrlLevel {
  std::int32_t ID = 0;
  std::int32_t before = 0;
  std::string describe;
  std::int32_t now = 0;
};

class CtrlLevelList : public engine::DataAsset {
  ENGINE_TYPE_NAME(CtrlLevelList)
 public:
  std::vector<CtrlLevel> list;

  void ReadFields(engine::FieldReader& fields) override;
};

struct ExpDesign {
  std::int32_t ID = 0;
  std::int32_t Level = 0;
  // A double, unlike the other numbers of the row, so it can hold fractions.
  double NeedExp = 0;
  std::int32_t sendCoin = 0;
  std::string bet;
};

class ExpDesignList : public engine::DataAsset {
  ENGINE_TYPE_NAME(ExpDesignList)
 public:
  std::vector<ExpDesign> list;

  void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace host
