// The busy stage of the native stage benchmark (bench/support/BusyStage.h: 300 arrows in
// flight, a finger steering across the lanes) in a browser page on the browser host, drawn
// on the page's canvas every frame, its sounds and music (a built-in song, some 75 s) on Web
// Audio as in the game (the native benchmark's null audio only counts them). The
// page's own timings (window.beatroad.frames(): WebHost.h) give the frame times; their
// engine frame (the game's own work) is what the native benchmark measures. Run by
// scripts/web-bench.
#include "support/BusyStage.h"

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"
#include "engine/platform/WebHost.h"
#include "engine/store/MemoryStore.h"

#include <memory>
#include <string>

int main() {
    static engine::WebHost host({});
    if (!host.IsOpen()) return 1;
    engine::Engine& engine = host.GetEngine();
    engine.SetStore(std::make_unique<engine::MemoryStore>());
    std::unique_ptr<engine::AudioBackend> audio = engine::SdlMixerBackend::Open(engine.Time().RealClock());
    if (!audio) audio = std::make_unique<engine::NullAudioBackend>(engine.Time().RealClock());
    engine.SetAudio(std::make_unique<engine::Audio>(std::move(audio)));
    constexpr int kArrows = 300;
    // A built-in song as the music: the browser's mixer streams MP3 (with its position, the
    // clock the arrows fly on) as the game's levels do; /generated is where the page packs
    // the generated resources (cmake/web.cmake).
    static bench::BusyStage stage(engine, kArrows, "/generated/Resources/Music/sunny-sidewalk.mp3");
    host.SetBeforeFrame([&engine](int64_t, engine::Nanos) {
        stage.Steer(engine.GetInput());
        return true;
    });
    host.SetStatusReporter([] {
        return "{\"scene\":\"BusyStage\",\"frames\":" + std::to_string(stage.frame) +
               ",\"arrowsInFlight\":" + std::to_string(stage.ArrowsInFlight()) +
               ",\"musicSeconds\":" + std::to_string(game::SoundManager::Instance().MusicTime()) + "}";
    });
    engine::Log::Info("bench: busy stage of {} arrows", kArrows);
    host.Run();
}
