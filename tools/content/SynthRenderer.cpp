/*
 * Plays a Score through a private fluidsynth instance into a stereo buffer. EventsOf flattens
 * notes and controller changes into one list sorted by frame. Render then alternates between
 * writing audio up to the next event and applying that event, so every change lands between two
 * stretches of sound. The Synth struct owns the library objects for one render and frees them on
 * every way out, while the log routing is shared by the whole process.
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
// The limit on voices sounding at once. Beyond it fluidsynth cuts off sounding voices to make
// room, and one note may use several.
constexpr int kPolyphony = 256;
// Longest stretch rendered in one call, in frames.
constexpr int kMaxChunkFrames = 1 << 16;
// How far the brightness controller at 0 closes the filters: four octaves.
constexpr double kBrightnessRangeCents = 4800.0;

// Smaller numbers are more severe in fluidsynth, so `<=` takes in both panics and errors.
void RouteFluidLog(int level, const char* message, void*) {
    if (level <= FLUID_ERR)
        Log::Error("content: fluidsynth: {}", message);
    else
        Log::Warning("content: fluidsynth: {}", message);
}

// fluidsynth's log handlers are global to the process, so the static's initialiser installs them
// once, however many renderers are made. The null handlers drop informational and debug messages.
void RouteFluidLogOnce() {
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
    enum class Kind { Control, Off, On }; // the order of events on one frame
    size_t frame;
    Kind kind;
    int channel;
    int key;      // or the controller
    int velocity; // or the controller's value
};

// Makes two events from each note and one from each control, in playing order.
std::vector<Event> EventsOf(const Score& score) {
    std::vector<Event> events;
    events.reserve(score.notes.size() * 2);
    for (const ScoreNote& note : score.notes) {
        size_t start = AudioBuffer::FramesFor(note.start);
        // The end is at least one frame after the start. With both on the same frame, the sort
        // would put the release before the strike and the note would never be released. A
        // zero-length note starting at frame 1000 is released at 1001.
        size_t end = std::max(start + 1, AudioBuffer::FramesFor(note.start + note.length));
        events.push_back({start, Event::Kind::On, note.channel, note.key, note.velocity});
        events.push_back({end, Event::Kind::Off, note.channel, note.key, 0});
    }
    for (const ScoreControl& control : score.controls)
        events.push_back({AudioBuffer::FramesFor(control.time), Event::Kind::Control, control.channel,
                          control.controller, control.value});
    // At the same frame a controller change goes first (a note starts at its new level), then a
    // release, so a key struck again sounds again.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        // The order of the Kind enumerators decides ties on a frame. The sort is stable, so two
        // changes of one controller on the same frame keep the score's order and the later one
        // wins.
        return a.frame != b.frame ? a.frame < b.frame : a.kind < b.kind;
    });
    return events;
}

// The fluidsynth objects of one render, released together.
struct Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    // Id of the loaded soundfont, set by Render. Programs are selected by this id.
    int soundfont = FLUID_FAILED;

    // Settings are filled in before the synthesizer is created from them. If creation fails,
    // `synth` stays null and Render reports it.
    Synth() {
        settings = new_fluid_settings();
        fluid_settings_setnum(settings, "synth.sample-rate", AudioBuffer::kSampleRate);
        fluid_settings_setnum(settings, "synth.gain", kSynthGain);
        fluid_settings_setint(settings, "synth.polyphony", kPolyphony);
        fluid_settings_setint(settings, "synth.chorus.active", 0);
        fluid_settings_setint(settings, "synth.reverb.active", 1);
        fluid_settings_setnum(settings, "synth.reverb.room-size", 0.5);
        fluid_settings_setnum(settings, "synth.reverb.level", 0.7);
        // Keeps the rendering on the calling thread.
        fluid_settings_setint(settings, "synth.cpu-cores", 1);
        synth = new_fluid_synth(settings);
        if (synth) AddBrightnessControl();
    }

    // General MIDI's brightness controller (CC 74) closes every voice's low-pass filter by up
    // to kBrightnessRangeCents as it falls from 127, so an arrangement can darken a section;
    // the General MIDI soundfont has no modulator for it of its own.
    void AddBrightnessControl() {
        fluid_mod_t* mod = new_fluid_mod();
        // The negative direction turns the controller round: about 0 at 127 and about 1 at 0.
        // Multiplied by -4800 cents, a value of 64 lowers the cut-off by about 2400 cents, or two
        // octaves.
        fluid_mod_set_source1(mod, 74, FLUID_MOD_CC | FLUID_MOD_LINEAR | FLUID_MOD_UNIPOLAR | FLUID_MOD_NEGATIVE);
        // There is no second source, so the first one alone scales the amount.
        fluid_mod_set_source2(mod, FLUID_MOD_NONE, FLUID_MOD_GC);
        fluid_mod_set_dest(mod, GEN_FILTERFC);
        fluid_mod_set_amount(mod, -kBrightnessRangeCents);
        fluid_synth_add_default_mod(synth, mod, FLUID_SYNTH_ADD);
        // fluidsynth copies the modulator when it is added, so this one is ours to delete.
        delete_fluid_mod(mod);
    }
    // The synthesizer goes first because it was built on the settings and may still use them.
    ~Synth() {
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
    // A copy would delete the same fluidsynth objects twice.
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    // Renders frames [from, to) into the interleaved stereo buffer and moves the synthesizer on by
    // as much. Calls must follow each other without gaps, since the synthesizer only runs forward.
    // An empty range does nothing.
    void Write(AudioBuffer& out, size_t from, size_t to) {
        float* samples = out.Samples().data();
        while (from < to) {
            // The minimum is taken before narrowing to int. 150000 frames are written as 65536,
            // 65536 and 18928.
            int frames = static_cast<int>(std::min<size_t>(to - from, kMaxChunkFrames));
            // Left samples start at 2 * from and right ones just after, both with a step of 2:
            // frame 100 goes to samples 200 and 201.
            fluid_synth_write_float(synth, frames, samples, static_cast<int>(2 * from), 2, samples,
                                    static_cast<int>(2 * from + 1), 2);
            from += static_cast<size_t>(frames);
        }
    }
};

} // namespace

// Only stores the path. The soundfont is opened by each Render, so a bad path shows up there.
SynthRenderer::SynthRenderer(std::string soundfontPath) : soundfontPath_(std::move(soundfontPath)) {
    RouteFluidLogOnce();
}

SynthRenderer::~SynthRenderer() = default;

std::optional<AudioBuffer> SynthRenderer::Render(const Score& score) {
    Synth synth;
    if (!synth.synth) {
        Log::Error("content: cannot create the fluidsynth synthesizer");
        return std::nullopt;
    }
    synth.soundfont = fluid_synth_sfload(synth.synth, soundfontPath_.c_str(), 1);
    if (synth.soundfont == FLUID_FAILED) {
        Log::Error("content: cannot load soundfont {}", soundfontPath_);
        return std::nullopt;
    }
    for (const ScoreChannel& channel : score.channels) {
        // Needs the soundfont id from the load above. A missing preset ends the render instead of
        // leaving a channel on some other instrument.
        if (fluid_synth_program_select(synth.synth, channel.channel, synth.soundfont, channel.bank, channel.program) !=
            FLUID_OK) {
            Log::Error("content: soundfont {} has no preset {}:{}", soundfontPath_, channel.bank, channel.program);
            return std::nullopt;
        }
        // Controllers 7, 10 and 91 are volume, pan and reverb send. They are set before the event
        // loop, so a control event at time 0 still overrides them.
        fluid_synth_cc(synth.synth, channel.channel, 7, channel.volume);
        fluid_synth_cc(synth.synth, channel.channel, 10, channel.pan);
        fluid_synth_cc(synth.synth, channel.channel, 91, channel.reverb);
        fluid_synth_cc(synth.synth, channel.channel, 74, 127); // fully open until the score says otherwise
    }
    AudioBuffer out(2, AudioBuffer::FramesFor(score.lengthSeconds));
    size_t rendered = 0;
    for (const Event& event : EventsOf(score)) {
        // Events past the end are clamped to it. In a buffer of 44100 frames, a release at 50000
        // is applied at 44100, and Write then has nothing left to render.
        size_t frame = std::min(event.frame, out.Frames());
        synth.Write(out, rendered, frame);
        rendered = frame;
        switch (event.kind) {
        case Event::Kind::On: fluid_synth_noteon(synth.synth, event.channel, event.key, event.velocity); break;
        case Event::Kind::Off: fluid_synth_noteoff(synth.synth, event.channel, event.key); break;
        // For a control event, `key` holds the controller number and `velocity` its value.
        case Event::Kind::Control: fluid_synth_cc(synth.synth, event.channel, event.key, event.velocity); break;
        }
    }
    // Renders what follows the last event, such as releases and reverb, up to the score's length.
    // With no events at all, this call fills the whole buffer.
    synth.Write(out, rendered, out.Frames());
    return out;
}

} // namespace content
