#pragma once
// Anything whose visibility or loudness a fade tween can drive: the alpha (0 to 1) of a
// renderer, UI image or label, or the volume (0 to 1) of an audio source. Implemented by those
// components; TweenManager::Fade reads the value once when the fade starts and writes it every
// step on the main thread. Values outside 0..1 can arrive while a Back ease overshoots: clamp
// them where it matters.

namespace engine {

class Fadeable {
public:
    virtual ~Fadeable() = default;
    virtual float FadeValue() const = 0;
    virtual void SetFadeValue(float value) = 0;
};

} // namespace engine
