// SDL keeps the page's AudioContext in Module.SDL2.audioContext once audio is open; the
// page's gesture listener (engine/platform/web/WebHost.js) resumes it on the first touch.
#include "engine/audio/BrowserAudio.h"

#include <emscripten.h>

namespace engine::BrowserAudio {

// The bodies are JavaScript, which the C++ formatter would break.
// clang-format off

bool IsLockedUntilGesture() {
    return EM_ASM_INT({
        const context = Module.SDL2 && Module.SDL2.audioContext;
        return context && context.state === 'suspended' ? 1 : 0;
    }) != 0;
}

double OutputLatencySeconds() {
    return EM_ASM_DOUBLE({
        const context = Module.SDL2 && Module.SDL2.audioContext;
        if (!context) return 0;
        return context.outputLatency || context.baseLatency || 0;
    });
}
// clang-format on

} // namespace engine::BrowserAudio
