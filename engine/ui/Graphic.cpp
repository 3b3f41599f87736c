#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

// An out-back fade overshoots past 1 or below 0; alpha outside 0..1 means nothing to a renderer.
void Graphic::SetFadeValue(float alpha) { color_.a = std::clamp(alpha, 0.0f, 1.0f); }

} // namespace engine
