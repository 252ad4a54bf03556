/*
 * Copies authored fields into the data assets. The flat build settings are read directly, while
 * the three tables give ReadList a callback that fills one row from that row's own reader. The key
 * strings are the authored spelling and do not follow the member names, so a member can be renamed
 * freely but a changed key no longer matches existing assets.
 */
#include "DataAssets.h"

#include "platform/engine/Fields.h"

namespace host {

void VersionToolData::ReadFields(engine::FieldReader& fields) {
  // This table holds the accepted spellings; a new AndroidChannel value needs an entry here before
  // an asset can name it.
  fields.ReadEnum(
      "androidChannel", androidChannel,
      {{"Null", AndroidChannel::Null}, {"Google", AndroidChannel::Google}, {"Amazon", AndroidChannel::Amazon}});
  fields.Read("OpenAPK", OpenAPK);
  fields.Read("OpenLog", OpenLog);
  fields.Read("OpenTestAD", OpenTestAD);
}

void ProductConfigList::ReadFields(engine::FieldReader& fields) {
  fields.ReadList<ProductConfig>("list", list, [](engine::FieldReader& item, ProductConfig& config) {
    item.Read("ID", config.ID);
    item.Read("CompanyName", config.CompanyName);
    item.Read("ProductName", config.ProductName);
    item.Read("ScreenLong", config.ScreenLong);
    item.Read("ScreenShort", config.ScreenShort);
    item.Read("LandScape", config.LandScape);
  });
}

void CtrlLevelList::ReadFields(engine::FieldReader& fields) {
  fields.ReadList<CtrlLevel>("list", list, [](engine::FieldReader& item, CtrlLevel& level) {
    item.Read("ID", level.ID);
    item.Read("before", level.before);
    item.Read("describe", level.describe);
    item.Read("now", level.now);
  });
}

void ExpDesignList::ReadFields(engine::FieldReader& fields) {
  fields.ReadList<ExpDesign>("list", list, [](engine::FieldReader& item, ExpDesign& design) {
    item.Read("ID", design.ID);
    item.Read("Level", design.Level);
    item.Read("NeedExp", design.NeedExp);
    item.Read("sendCoin", design.sendCoin);
    item.Read("bet", design.bet);
  });
}

}  // namespace host
