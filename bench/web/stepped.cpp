// The native stage benchmark's own measurement (bench/stage_bench.cpp) in a browser page:
// the busy stage of 300 arrows (bench/support/BusyStage.h) in the headless host, null audio,
// no drawing, its frames stepped on the host's manual clock at 60 a second. Two figures, as
// the native benchmark's two:
// - back to back: 3000 frames in one go after the warm-up (BM_StageFrame), the code's own
//   speed with its caches warm;
// - paced: 600 frames one per display refresh (requestAnimationFrame), the page idle between
//   them as a real page's frames are (BM_StageFramePaced).
// Times on the page's steady clock (performance.now, coarse: means over many frames). The
// figures go to the console as one line, "bench: stepped {...}" (JSON, microseconds per
// frame), read by scripts/web-bench.
#include "support/BusyStage.h"

#include "engine/audio/SdlMixerBackend.h"
#include "engine/platform/HeadlessHost.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int kWarmUpFrames = 60 * 9; // as the native benchmark's: the road fills, the pools settle
constexpr int kBackToBackFrames = 3000;
constexpr int kPacedFrames = 600;

struct SteppedStage {
    engine::HeadlessHost host;
    // The null audio measures its clips with SDL_mixer's decoders, which need an open mixer:
    // the page's (Web Audio), kept open and idle.
    std::unique_ptr<engine::AudioBackend> mixer = engine::SdlMixerBackend::Open(host.GetEngine().Time().RealClock());
    bench::BusyStage stage{host.GetEngine(), 300};
    double backToBackMicros = 0;
    double pacedMicros = 0; // summed over the paced frames so far
    int pacedFrames = 0;
    int fewestInFlight = 1 << 30;

    void Step() {
        stage.Steer(host.GetInput());
        host.Step();
        fewestInFlight = std::min(fewestInFlight, stage.ArrowsInFlight());
    }
};

SteppedStage* steps = nullptr;

void PacedFrame() {
    const double start = emscripten_get_now();
    steps->Step();
    steps->pacedMicros += (emscripten_get_now() - start) * 1000;
    if (++steps->pacedFrames < kPacedFrames) return;
    emscripten_cancel_main_loop();
    std::printf("bench: stepped {\"backToBackUs\":%.2f,\"pacedUs\":%.2f,\"frames\":%d,\"pacedFrames\":%d,"
                "\"arrowsFewest\":%d}\n",
                steps->backToBackMicros, steps->pacedMicros / kPacedFrames, kBackToBackFrames, kPacedFrames,
                steps->fewestInFlight);
    std::fflush(stdout);
}

} // namespace

int main() {
    static SteppedStage stepped;
    steps = &stepped;
    for (int i = 0; i < kWarmUpFrames; ++i) stepped.Step();
    stepped.fewestInFlight = stepped.stage.ArrowsInFlight();
    const double start = emscripten_get_now();
    for (int i = 0; i < kBackToBackFrames; ++i) stepped.Step();
    stepped.backToBackMicros = (emscripten_get_now() - start) * 1000 / kBackToBackFrames;
    emscripten_set_main_loop(&PacedFrame, 0, 1);
}
