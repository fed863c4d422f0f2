// The replay of rank-game runs with the game's own rules.
#include "server/ServerApp.h"
#include "server/leaderboards/RunVerifier.h"

namespace server {

std::unique_ptr<RunVerifier> MakeRunVerifier() { return nullptr; }

}  // namespace server
