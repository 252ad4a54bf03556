// The host's own helpers that scripts reach: device classification, the build settings, file
// and folder operations, level data files, the level-data loader and the level tables.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "LuaBindings.h"
#include "core/DataAssets.h"
#include "core/Device.h"
#include "core/Differences.h"
#include "core/Factorys.h"
#include "core/ResourceAssetProxyFactory.h"
#include "platform/luabridge/LuaClass.h"
#include "platform/luabridge/ValueStack.h"
#include "update/IOHelpLua.h"
#include "update/IOHelper.h"

// A level table's rows reach Lua as copies: scripts read them, and the asset stays as authored.
namespace luabridge {
// Both specialisations stand ahead of the binders that use them, because C++ does not allow a
// template to be specialised after its general form has already been instantiated for that type.
template <>
inline constexpr bool IsValueType<host::CtrlLevel> = true;
template <>
inline constexpr bool IsValueType<host::ExpDesign> = true;
}  // namespace luabridge

namespace host {
namespace {

using luabridge::ClassBinder;

// The level's data text through the active factory, as the game loads it.
std::string LoadLuaDatas(int lv) {
  // The cast gives null both for a missing factory and for one of another kind, so the single
  // check below covers the two cases, and a script gets an error instead of a null call.
  auto* factory = dynamic_cast<ResourceAssetProxyFactory*>(Factorys::GetAssetFactory());
  if (!factory) throw std::runtime_error("The active asset factory cannot load level data");
  return factory->LoadLuaDatas(lv);
}

// Returning by value copies the whole list each time the property is read, so a script that walks
// many rows does better to keep the result in a local.
std::vector<CtrlLevel> CtrlLevelsOf(const CtrlLevelList& asset) { return asset.list; }
std::vector<ExpDesign> ExpDesignsOf(const ExpDesignList& asset) { return asset.list; }

// Each table is bound as a pair: a row type with its fields, and an asset type whose one property,
// list, hands out the rows through the copying getters above.
void BindLevelTables(luabridge::LuaEnv& env) {
  ClassBinder<CtrlLevel>(env, "CtrlLevel")
      .Property<&CtrlLevel::ID>("ID")
      .Property<&CtrlLevel::before>("before")
      .Property<&CtrlLevel::describe>("describe")
      .Property<&CtrlLevel::now>("now");
  // The type_identity argument is an empty tag that carries the base type to the binder, so no
  // Asset is built here.
  ClassBinder<CtrlLevelList>(env, "CtrlLevelList", std::type_identity<engine::Asset>{}).Property<&CtrlLevelsOf>("list");
  ClassBinder<ExpDesign>(env, "ExpDesign")
      .Property<&ExpDesign::ID>("ID")
      .Property<&ExpDesign::Level>("Level")
      .Property<&ExpDesign::NeedExp>("NeedExp")
      .Property<&ExpDesign::sendCoin>("sendCoin")
      .Property<&ExpDesign::bet>("bet");
  ClassBinder<ExpDesignList>(env, "ExpDesignList", std::type_identity<engine::Asset>{}).Property<&ExpDesignsOf>("list");
}

void BindDevice(luabridge::LuaEnv& env) {
  // NULL is a macro in C++ and cannot be an enumerator's name, hence NULL_. The quoted key is out
  // of the preprocessor's reach, so scripts still write Device.NULL.
  ClassBinder<Device>(env, "Device")
      .Constant("NULL", Device::NULL_)
      .Constant("IOS_PAD", Device::IOS_PAD)
      .Constant("IOS_PHONE", Device::IOS_PHONE)
      .Constant("ANDROID_PAD", Device::ANDROID_PAD)
      .Constant("ANDROID_PHONE", Device::ANDROID_PHONE);
  ClassBinder<Differences>(env, "Differences")
      .StaticFunction<&Differences::Ediotr>("Ediotr")
      .StaticFunction<&Differences::Pad>("Pad")
      .StaticFunction<&Differences::IOS>("IOS")
      .StaticFunction<&Differences::Android>("Android")
      .StaticFunction<&Differences::GetDevice>("GetDevice");
  ClassBinder<AndroidChannel>(env, "AndroidChannel")
      .Constant("Null", AndroidChannel::Null)
      .Constant("Google", AndroidChannel::Google)
      .Constant("Amazon", AndroidChannel::Amazon);
  ClassBinder<VersionToolData>(env, "VersionToolData", std::type_identity<engine::Asset>{})
      .Property<&VersionToolData::androidChannel>("androidChannel")
      .Property<&VersionToolData::OpenAPK>("OpenAPK")
      .Property<&VersionToolData::OpenLog>("OpenLog")
      .Property<&VersionToolData::OpenTestAD>("OpenTestAD");
}

void BindFiles(luabridge::LuaEnv& env) {
  // The first string is the key that scripts use, and the braces name the parameters in their C++
  // order. A reordered parameter list therefore needs its names reordered too, and a renamed key
  // breaks the scripts that call it.
  ClassBinder<IOHelper>(env, "IOHelper")
      .StaticFunction<&IOHelper::CreateText>("CreateText", {"path", "content"})
      .StaticFunction<&IOHelper::GetFileName>("GetFileName", {"filePath"})
      .StaticFunction<&IOHelper::GetAllFilePaths>("GetAllFilePaths", {"dirPath", "mode"})
      .StaticFunction<&IOHelper::CreateFileByStream>("CreateFileByStream", {"path", "content"})
      .StaticFunction<&IOHelper::CreateDir>("CreateDir", {"path"})
      .StaticFunction<&IOHelper::FileChangeName>("FileChangeName", {"sourceFile", "newName"})
      .StaticFunction<&IOHelper::CreateFileByStream2>("CreateFileByStream2", {"filePath", "bytes"})
      .StaticFunction<&IOHelper::RemoveBoomFileOne>("RemoveBoomFileOne", {"path"})
      .StaticFunction<&IOHelper::RemoveBoomFiles>("RemoveBoomFiles", {"sourceDirPath"})
      .StaticFunction<&IOHelper::DirectoryCopy>("DirectoryCopy", {"sourceDirPath", "saveDirPath", "suffix"})
      .StaticFunction<&IOHelper::DirectoryCopy2>("DirectoryCopy2",
                                                 {"sourceDirName", "destDirName", "copySubDirs", "isOverwrite"})
      .StaticFunction<&IOHelper::GetDirectorySize>("GetDirectorySize", {"dirPath"});
  ClassBinder<IOHelpLua>(env, "IOHelpLua")
      .StaticFunction<&IOHelpLua::GetFullPath>("GetFullPath")
      .StaticFunction<&IOHelpLua::GetLVFullPath>("GetLVFullPath", {"lv"})
      .StaticFunction<&IOHelpLua::CreateLevelDatas>("CreateLevelDatas", {"lv", "content"});
  // LoadLuaDatas is the free function above and not a member of Factorys: scripts reach it through
  // the Factorys table, and its exception is how they learn that the active factory has no such
  // loader.
  ClassBinder<Factorys>(env, "Factorys").StaticFunction<&LoadLuaDatas>("LoadLuaDatas", {"lv"});
}

}  // namespace

// None of the three groups names a type that another one binds, so their order here carries no
// dependency between them.
void BindHostHelpers(luabridge::LuaEnv& env) {
  BindDevice(env);
  BindFiles(env);
  BindLevelTables(env);
}

}  // namespace host
