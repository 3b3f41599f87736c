#pragma once
// The praise that floats up over the road at every swing (GREAT, PERFECT, COOL, NICE): one
// per level scene, reached through the static PopupText. Each praise is a pooled copy of the
// sprite template `sr`, held by the main camera so it stays on screen; it rises 0.25 units
// and sways sideways by sin(game time) × 0.25 over 0.5 s, comes back over the next 0.5 s, fades
// out from 0.35 s to 0.85 s and then goes back to the pool. A new praise replaces the one still
// shown (it goes back to the pool at once), so two praises never overlap. Tweens run on game
// time; main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace game {

class FloatText : public engine::Component {
public:
    static constexpr int WarmCount = 3;

    engine::PrefabRef sr;       // template: a SpriteRenderer on its root
    engine::Vector3 srPosition; // where a praise appears, in the camera's space
    std::vector<engine::SpriteRef> sprites;
    engine::Camera* cam = nullptr; // the main camera when not set
    int current = 0;               // praises shown so far; the drawing order of the next

    static FloatText* Instance() { return instance_.Get(); }
    // A praise at world x (y and z from srPosition); nothing without a live FloatText.
    static void PopupText(float x);
    // The praise on screen, if any.
    engine::GameObject* Shown() const { return shown_.Get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    void Show(float x);
    // Takes the praise on screen off at once.
    void Withdraw();

    engine::Handle<engine::GameObject> shown_;
    static inline engine::Handle<FloatText> instance_;
};

} // namespace game
