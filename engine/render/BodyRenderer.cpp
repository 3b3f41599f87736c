/*
 * Gives each body shape its fixed name; a value outside the enum reads as "Box", matching the
 * fallback in BodyMesh::For.
 */
#include "engine/render/BodyRenderer.h"

namespace engine {

std::string_view BodyShapeName(BodyShape shape) {
    switch (shape) {
    case BodyShape::Quad: return "Quad";
    case BodyShape::Box: return "Box";
    case BodyShape::Arrow: return "Arrow";
    case BodyShape::Cylinder: return "Cylinder";
    case BodyShape::Sphere: return "Sphere";
    }
    return "Box";
}

} // namespace engine
