/*
 * Turns a score into stereo audio by stepping fluidsynth through a time-ordered list of note
 * events. The notes are first split into strikes and releases and sorted by frame. Rendering then
 * alternates between writing audio up to the next event and applying that event, so each change is
 * heard from its own frame on. Instruments and controllers are set before the first note, and the
 * synthesizer lives only as long as one render.
 */
#include "tools/content/SynthRenderer.h"

#include "engine/core/Log.h"

#include <fluidsynth.h>

#include <algorithm>
#include <vector>

namespace content {
namespace {

using engine::Log;

constexpr double kSynthGain = 0.5;
constexpr int kPolyphony = 256;
// Longest stretch rendered in one call, in frames.
constexpr int kMaxChunkFrames = 1 << 16;

// Fluidsynth levels grow less severe as they rise, so the comparison takes in both FLUID_PANIC and
// FLUID_ERR.
void RouteFluidLog(int level, const char* message, void*) {
    if (level <= FLUID_ERR) Log::Error("content: fluidsynth: {}", message);
    else Log::Warning("content: fluidsynth: {}", message);
}

void RouteFluidLogOnce() {
    // The handlers are global to the process, so a static initialiser installs them on the first
    // call and later renderers skip it. A null handler silences the info and debug levels.
    static bool routed = [] {
        fluid_set_log_function(FLUID_PANIC, RouteFluidLog, nullptr);
        fluid_set_log_function(FLUID_ERR, RouteFluidLog, nullptr);
        fluid_set_log_function(FLUID_WARN, RouteFluidLog, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
        return true;
    }();
    (void)routed;
}

struct Event {
    size_t frame;
    bool on;
    int channel;
    int key;
    int velocity;
};

std::vector<Event> EventsOf(const Score& score) {
    std::vector<Event> events;
    events.reserve(score.notes.size() * 2);
    for (const ScoreNote& note : score.notes) {
        size_t start = AudioBuffer::FramesFor(note.start);
        // A release comes at least one frame after its strike. With both on one frame, the sort
        // below would put the release first and the note would sound on to the end.
        size_t end = std::max(start + 1, AudioBuffer::FramesFor(note.start + note.length));
        events.push_back({start, true, note.channel, note.key, note.velocity});
        events.push_back({end, false, note.channel, note.key, 0});
    }
    // At the same frame a release goes first, so a key struck again sounds again.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        // If one note ends at frame 22050 and the same key starts there, the order is off, then
        // on. The other way round, the release would cut the new note.
        return a.frame != b.frame ? a.frame < b.frame : (!a.on && b.on);
    });
    return events;
}

// The fluidsynth objects of one render, released together.
struct Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    int soundfont = FLUID_FAILED;

    Synth() {
        settings = new_fluid_settings();
        fluid_settings_setnum(settings, "synth.sample-rate", AudioBuffer::kSampleRate);
        fluid_settings_setnum(settings, "synth.gain", kSynthGain);
        fluid_settings_setint(settings, "synth.polyphony", kPolyphony);
        fluid_settings_setint(settings, "synth.chorus.active", 0);
        fluid_settings_setint(settings, "synth.reverb.active", 1);
        fluid_settings_setnum(settings, "synth.reverb.room-size", 0.5);
        fluid_settings_setnum(settings, "synth.reverb.level", 0.7);
        fluid_settings_setint(settings, "synth.cpu-cores", 1);
        synth = new_fluid_synth(settings);
    }
    ~Synth() {
        // The synthesizer was built from the settings, so it has to go before them.
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    // Fills frames from..to of an interleaved stereo buffer: left at index 2 * from, right one
    // after it, both with a stride of 2. An empty range writes nothing. A stretch of 150000 frames
    // takes three calls: 65536, 65536 and 18928.
    void Write(AudioBuffer& out, size_t from, size_t to) {
        float* samples = out.Samples().data();
        while (from < to) {
            int frames = static_cast<int>(std::min<size_t>(to - from, kMaxChunkFrames));
            fluid_synth_write_float(synth, frames, samples, static_cast<int>(2 * from), 2, samples,
                                    static_cast<int>(2 * from + 1), 2);
            from += static_cast<size_t>(frames);
        }
    }
};

} // namespace

SynthRenderer::SynthRenderer(std::string soundfontPath) : soundfontPath_(std::move(soundfontPath)) { RouteFluidLogOnce(); }

SynthRenderer::~SynthRenderer() = default;

std::optional<AudioBuffer> SynthRenderer::Render(const Score& score) {
    Synth synth;
    if (!synth.synth) {
        Log::Error("content: cannot create the fluidsynth synthesizer");
        return std::nullopt;
    }
    // The last argument resets the channels' presets, so programs can only be chosen after this.
    synth.soundfont = fluid_synth_sfload(synth.synth, soundfontPath_.c_str(), 1);
    if (synth.soundfont == FLUID_FAILED) {
        Log::Error("content: cannot load soundfont {}", soundfontPath_);
        return std::nullopt;
    }
    for (const ScoreChannel& channel : score.channels) {
        if (fluid_synth_program_select(synth.synth, channel.channel, synth.soundfont, channel.bank, channel.program) !=
            FLUID_OK) {
            Log::Error("content: soundfont {} has no preset {}:{}", soundfontPath_, channel.bank, channel.program);
            return std::nullopt;
        }
        // Standard MIDI controllers: 7 is volume, 10 is pan and 91 is the reverb send.
        fluid_synth_cc(synth.synth, channel.channel, 7, channel.volume);
        fluid_synth_cc(synth.synth, channel.channel, 10, channel.pan);
        fluid_synth_cc(synth.synth, channel.channel, 91, channel.reverb);
    }
    AudioBuffer out(2, AudioBuffer::FramesFor(score.lengthSeconds));
    size_t rendered = 0;
    for (const Event& event : EventsOf(score)) {
        // Events past the end of the score are held to the last frame, so they add no audio and
        // Write stays inside the buffer.
        size_t frame = std::min(event.frame, out.Frames());
        synth.Write(out, rendered, frame);
        rendered = frame;
        if (event.on) fluid_synth_noteon(synth.synth, event.channel, event.key, event.velocity);
        else fluid_synth_noteoff(synth.synth, event.channel, event.key);
    }
    // The tail after the last event. A score without notes is rendered entirely here.
    synth.Write(out, rendered, out.Frames());
    return out;
}

} // namespace content
