#include "game/menu/StartRequest.h"

#include "game/common/Singleton.h"

namespace game {
namespace {

// Holds the request for the run: a single instance that survives scene loads and goes with
// the engine.
class PendingStart : public Singleton<PendingStart> {
public:
    std::optional<StartRequest> request;
};

} // namespace

std::optional<StartRequest>& PendingStartRequest() { return PendingStart::Instance().request; }

} // namespace game
