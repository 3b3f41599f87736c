/*
 * Fixed answers for native builds: never locked, zero latency.
 */
#include "engine/audio/BrowserAudio.h"

namespace engine::BrowserAudio {

bool IsLockedUntilGesture() { return false; }
double OutputLatencySeconds() { return 0.0; }

} // namespace engine::BrowserAudio
