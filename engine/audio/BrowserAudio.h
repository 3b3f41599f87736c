#pragma once
// Internal to engine/audio: what the page's audio context tells beyond SDL. In the browser
// SDL plays through Web Audio, whose context stays suspended until the player touches the
// page (autoplay rules), and which reports its own output latency; on the desktop there is
// neither (native/BrowserAudio.cpp answers "not locked" and 0). Main thread only.

namespace engine::BrowserAudio {

// True while the page's audio context waits for a touch, a click or a key to start.
bool IsLockedUntilGesture();
// Seconds from the audio context taking a sample to the listener hearing it, as the browser
// reports it (AudioContext.outputLatency, else baseLatency); 0 when it reports nothing.
double OutputLatencySeconds();

} // namespace engine::BrowserAudio
