#pragma once
// The geometry of the built-in body shapes (BodyRenderer.h gives their sizes), in the shape's
// local space: convex faces with an outward normal and texture coordinates (0..1 across the
// face, v up: the material's offset and scale apply to them). Faces whose first four corners
// form a parallelogram with u along its first edge and v along its last (the quad, box and
// cylinder sides, the arrow's walls) can repeat a tiled texture; the renderer cuts them at
// every repeat. Built once, shared, read-only; any thread after the first call.

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/BodyRenderer.h"

#include <vector>

namespace engine {

struct BodyMesh {
    struct Vertex {
        Vector3 position; // local units
        Vector2 uv;       // 0..1, v up
    };
    struct Face {
        Vector3 normal; // local, outward, unit length
        int first = 0;  // first corner in `vertices`
        int count = 0;  // corners of a convex polygon
        bool parallelogram = false;
    };

    std::vector<Vertex> vertices;
    std::vector<Face> faces;
    bool lit = true;          // faces turned from the light are drawn darker
    bool doubleSided = false; // drawn from behind too (otherwise faces turned away are culled)

    // The mesh of a built-in shape, made on first use.
    static const BodyMesh& For(BodyShape shape);
};

} // namespace engine
