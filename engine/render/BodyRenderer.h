#pragma once
// A solid body drawn in the world with a material: one of a few built-in unit shapes. Shapes are defined in the
// object's local space and take its transform (so a box scaled (0.2, 0.2, 1) is a thin bar one world unit long):
//   Quad      1 × 1 square in the local x/y plane, centred, facing -z (towards a camera behind it)
//   Box       1 × 1 × 1 cube, centred
//   Arrow     a flat arrow 1 unit long in the local x/y plane pointing up (+y), 0.2 thick in z
//   Cylinder  1 unit across, 1 unit tall along y, centred
//   Sphere    1 unit across, centred
// Material rules (shared and own copies) are Renderer's. Main thread only.

#include "engine/render/Renderer.h"

#include <string>
#include <string_view>
#include <utility>

namespace engine {

enum class BodyShape { Quad, Box, Arrow, Cylinder, Sphere };

class BodyRenderer final : public Renderer {
public:
    BodyRenderer() = default;
    explicit BodyRenderer(BodyShape shape, std::shared_ptr<Material> material = nullptr) : shape_(shape) {
        SetSharedMaterial(std::move(material));
    }

    BodyShape Shape() const { return shape_; }

private:
    BodyShape shape_ = BodyShape::Box;
};

// "Quad", "Box", ... for content files and log lines.
std::string_view BodyShapeName(BodyShape shape);

} // namespace engine
