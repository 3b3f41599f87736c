#pragma once
// The component types that a song's custom stage object (a JSON object tree from its asset
// archive, read with engine::JsonPrefab) may name for its skeletal opponent:
//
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
