#include "GameSystem.h"

#include "platform/engine/Engine.h"
#include "Game.h"

namespace host {

GameSystem::GameSystem(Game& root) : game(&root) {}

void GameSystem::Initialize() { game = engine::Engine::Get().FindObjectOfType<Game>(); }

}  // namespace host
