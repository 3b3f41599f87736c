#pragma once
// The component types that a song's custom stage object (a JSON object tree from its asset
// archive, read with engine::JsonPrefab) may name for its props and its skeletal opponent:
//
//   "Sprite"          {"sprite": "Art/prop-skyline.svg", "pixels": [1024, 512], "width": 1,
//                      "color": [1, 1, 1, 1], "order": 0}: built-in art drawn on the object,
//                      "width" world units wide before the object's scale
//   "SkeletalPlayer"  {"skeleton": { ...the skeleton form of engine/anim/SkeletonData.h... }}
//   "EnemySkeletal"   {"left": "left", "right": "right", "up": "up", "down": "down", "idle": "idle"}
//
// Register() adds the ones nobody registered yet; the level's stage builder calls it before
// the level loads its custom stage. Archive fields are outside data: a missing or wrong-typed
// name is empty, a skeleton that does not load is logged and the player stays empty. Main
// thread only.

namespace game {

class StageComponents {
public:
    static void Register();
};

} // namespace game
