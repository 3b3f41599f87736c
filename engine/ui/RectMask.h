#pragma once
// Clips everything under its object to the object's drawn rectangle: children are drawn only
// inside it and hit only inside it, so a row of a scroll list that has moved half out of the
// list shows half and cannot be tapped where it is hidden. The object's own graphic is not
// clipped. Masks nest: a child under two masks shows where both rectangles overlap.
// Rotated children are clipped by their unrotated rectangle. Main thread only.

#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {};

} // namespace engine
