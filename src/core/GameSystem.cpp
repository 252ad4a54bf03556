/*
 * Gives a system its root; Initialize replaces the one passed to the constructor.
 */
#include "GameSystem.h"

#include "Game.h"
#include "platform/engine/Engine.h"

namespace host {

GameSystem::GameSystem(Game& root) : game(&root) {}

void GameSystem::Initialize() { game = engine::Engine::Get().FindObjectOfType<Game>(); }

}  // namespace host
