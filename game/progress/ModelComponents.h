#pragma once
// The component types that the game's model files name (JSON object trees under "Models/",
// read with engine::JsonPrefab: the character models and the weapons' hand models):
//
//   "Figure"          {"art": "Art/hero-ninja"}              the shared rig with that art (Figure.h)
//   "Animator"        {"controller": "Animators/Hero"}       a state machine from the resources
//   "SpriteRenderer"  {"sprite": "Art/weapon-blade.svg", "size": [96, 320], "pixelsPerUnit": 300,
//                      "sortingOrder": 6, "flipX": false}
//   "ModelInfo"       {"rightHand": "RightGrip", "leftHand": "LeftGrip"}   bone names
//   "CharacterModel"  {}
//
// Register() adds the ones nobody registered yet; it is called before any model is read (the
// item loaders call it) and is cheap to call again. Field values are outside data: a missing
// or wrong-typed field takes its default, a controller that cannot load is logged and the
// animator stays empty. Main thread only.

namespace game {

class ModelComponents {
public:
    static void Register();
};

} // namespace game
