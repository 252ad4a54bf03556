// The game services as Lua reaches them. The root registers none of them, so a script finds each
// one on the root's object or below it, where the content places it, and initialises it itself:
//   local audio = host.AudioSystem.Find(); audio:Initialize(); audio:PlayMusic("theme", true, 0.5, false)
#include <vector>

#include "LuaBindings.h"
#include "core/Game.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/ObservableBool.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/luabridge/LuaClass.h"
#include "services/AudioSystem.h"
#include "services/Language.h"
#include "services/LanguageSystem.h"
#include "services/PoolSystem.h"
#include "services/SaveSystem.h"

// The language table's rows reach Lua as copies, as the level tables' do.
namespace luabridge {
template <>
inline constexpr bool IsValueType<host::Language> = true;
}  // namespace luabridge

namespace host {
namespace {

using luabridge::ClassBinder;

template <class Base>
constexpr std::type_identity<Base> DerivesFrom{};

// The system on the published root's object or below it, as the root's own search finds systems;
// none before the root is published or when the content places none.
template <class System>
System* FindOnRoot() {
  Game* game = Game::I.Get();
  return game ? game->Owner().GetComponentInChildren<System>() : nullptr;
}

engine::AudioClip* ClipOf(engine::AudioSource& source) { return source.Clip.get(); }
engine::ObservableBool& MusicSwitchOf(SaveMap& record) { return record.musicEnable; }
engine::ObservableBool& SoundSwitchOf(SaveMap& record) { return record.soundEnable; }

void BindAudio(luabridge::LuaEnv& env) {
  ClassBinder<engine::AudioClip>(env, "AudioClip")
      .Property<&engine::AudioClip::Name>("name")
      .Property<&engine::AudioClip::Length>("length")
      .Property<&engine::AudioClip::Channels>("channels")
      .Property<&engine::AudioClip::Frequency>("frequency");
  ClassBinder<engine::AudioSource>(env, "AudioSource", DerivesFrom<engine::Behaviour>)
      .Property<&ClipOf>("clip")
      .Property<&engine::AudioSource::Loop>("loop")
      .Property<&engine::AudioSource::Volume, &engine::AudioSource::SetVolume>("volume")
      .Property<&engine::AudioSource::IsPlaying>("isPlaying")
      .Property<&engine::AudioSource::Time>("time")
      .Method<&engine::AudioSource::Play>("Play")
      .Method<&engine::AudioSource::Pause>("Pause")
      .Method<&engine::AudioSource::UnPause>("UnPause")
      .Method<&engine::AudioSource::Stop>("Stop");
  ClassBinder<AudioSystem>(env, "AudioSystem", DerivesFrom<GameSystem>)
      .StaticFunction<&FindOnRoot<AudioSystem>>("Find")
      .Method<&AudioSystem::PlayMusic>("PlayMusic", {"audioName", "isLoop", "volume", "isPlayOneShot"})
      .Method<&AudioSystem::PauseMusic>("PauseMusic")
      .Method<&AudioSystem::RecoverMusic>("RecoverMusic")
      .Method<&AudioSystem::PlaySound>("PlaySound", {"audioName", "isLoop", "volume", "isPlayOneShot"})
      .Property<&AudioSystem::MusicChannel>("musicChannel")
      .Method<&AudioSystem::SoundChannel>("SoundChannel", {"audioName"});
}

void BindPools(luabridge::LuaEnv& env) {
  ClassBinder<PoolSystem>(env, "PoolSystem", DerivesFrom<GameSystem>)
      .StaticFunction<&FindOnRoot<PoolSystem>>("Find")
      .Method<&PoolSystem::Spawn>("Spawn", {"goName"})
      .Method<&PoolSystem::Recycle>("Recycle", {"obj"});
}

void BindSave(luabridge::LuaEnv& env) {
  ClassBinder<engine::ObservableBool>(env, "ObservableBool")
      .Property<&engine::ObservableBool::Value, &engine::ObservableBool::SetValue>("Value");
  ClassBinder<SaveMap>(env, "SaveMap").Property<&MusicSwitchOf>("musicEnable").Property<&SoundSwitchOf>("soundEnable");
  ClassBinder<SaveSystem>(env, "SaveSystem", DerivesFrom<GameSystem>)
      .StaticFunction<&FindOnRoot<SaveSystem>>("Find")
      .Property<&SaveSystem::GetSaveMap>("SaveMap")
      .Method<&SaveSystem::Load>("Load")
      .Method<&SaveSystem::Save>("Save")
      .Method<&SaveSystem::GetSaveMapString>("GetSaveMapString")
      .Method<&SaveSystem::NewRecord>("NewRecord");
}

std::vector<Language> LanguageRowsOf(const LanguageList& asset) { return asset.list; }

// GetMessage answers nothing, so a game reads its texts from the language table itself.
void BindLanguage(luabridge::LuaEnv& env) {
  ClassBinder<Language>(env, "Language")
      .Property<&Language::ID>("ID")
      .Property<&Language::English>("English")
      .Property<&Language::Chinese>("Chinese");
  ClassBinder<LanguageList>(env, "LanguageList", DerivesFrom<engine::Asset>).Property<&LanguageRowsOf>("list");
  ClassBinder<LanguageSystem>(env, "LanguageSystem", DerivesFrom<GameSystem>)
      .StaticFunction<&FindOnRoot<LanguageSystem>>("Find")
      .Property<&LanguageSystem::LanguageId>("languageId")
      .StaticFunction<&LanguageSystem::GetMessage>("GetMessage", {"messageId"});
}

}  // namespace

void BindServices(luabridge::LuaEnv& env) {
  BindAudio(env);
  BindPools(env);
  BindSave(env);
  BindLanguage(env);
}

}  // namespace host
