#pragma once
// A solid body drawn in the world with a material: one of a few built-in unit shapes, or a
// named mesh resource. Shapes are defined in the object's local space and take its transform
// (so a box scaled (0.2, 0.2, 1) is a thin bar one world unit long):
//   Quad      1 × 1 square in the local x/y plane, centred, facing -z (towards a camera behind it)
//   Box       1 × 1 × 1 cube, centred
//   Arrow     a flat arrow 1 unit long in the local x/y plane pointing up (+y), 0.2 thick in z
//   Cylinder  1 unit across, 1 unit tall along y, centred
//   Sphere    1 unit across, centred
//   Mesh      the mesh resource named by MeshName() (unit conventions are the mesh's own)
// Material rules (shared and own copies) are Renderer's. Main thread only.

#include "engine/render/Renderer.h"

#include <string>
#include <string_view>
#include <utility>

namespace engine {

enum class BodyShape { Quad, Box, Arrow, Cylinder, Sphere, Mesh };

class BodyRenderer final : public Renderer {
public:
    BodyRenderer() = default;
    explicit BodyRenderer(BodyShape shape, std::shared_ptr<Material> material = nullptr) : shape_(shape) {
        SetSharedMaterial(std::move(material));
    }

    BodyShape Shape() const { return shape_; }
    void SetShape(BodyShape shape) { shape_ = shape; }

    // The mesh resource path; setting one makes the shape Mesh.
    const std::string& MeshName() const { return meshName_; }
    void SetMesh(std::string meshName) {
        meshName_ = std::move(meshName);
        shape_ = BodyShape::Mesh;
    }

private:
    BodyShape shape_ = BodyShape::Box;
    std::string meshName_;
};

// "Quad", "Box", ... for content files and log lines.
std::string_view BodyShapeName(BodyShape shape);

} // namespace engine
