// beatroad: the desktop game.
#include "engine/core/Log.h"

int main() {
    engine::Log::Info("beatroad: starting");
    return 0;
}
