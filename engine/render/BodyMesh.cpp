/*
 * Builds the body shapes as flat polygon faces and hands them out from one shared set. The makers
 * append faces through two helpers: AddParallelogram turns an origin and two edges into four
 * corners with texture coordinates and passes them to AddPolygon, which stores the corners and the
 * face. The cylinder's end caps go into the mesh directly instead. Each face has its own corners,
 * so the box holds 24 vertices for 6 faces and neighbours can differ in texture coordinates along
 * a shared edge.
 */
#include "engine/render/BodyMesh.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void AddPolygon(BodyMesh& mesh, Vector3 normal, std::initializer_list<BodyMesh::Vertex> corners, bool parallelogram) {
    BodyMesh::Face face;
    face.normal = normal.Normalized();
    // Taken before the corners are appended, so it is the index of this face's first one.
    face.first = static_cast<int>(mesh.vertices.size());
    face.count = static_cast<int>(corners.size());
    face.parallelogram = parallelogram;
    mesh.vertices.insert(mesh.vertices.end(), corners);
    mesh.faces.push_back(face);
}

// Corners origin, origin + s, origin + s + t, origin + t with uv running u0..u1 along s and
// v0..v1 along t.
void AddParallelogram(BodyMesh& mesh, Vector3 origin, Vector3 s, Vector3 t, Vector3 normal, Vector2 uvMin = {0, 0},
                      Vector2 uvMax = {1, 1}) {
    AddPolygon(
        mesh, normal,
        {{origin, uvMin}, {origin + s, {uvMax.x, uvMin.y}}, {origin + s + t, uvMax}, {origin + t, {uvMin.x, uvMax.y}}},
        true);
}

BodyMesh MakeQuad() {
    BodyMesh mesh;
    mesh.lit = false;
    mesh.doubleSided = true; // a floor or backdrop shows from either side
    AddParallelogram(mesh, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    return mesh;
}

// Seen from outside, s runs to the right and t upwards on each upright side, so a texture is
// neither mirrored nor upside down. Swapping s and t, or negating one, would break that.
BodyMesh MakeBox() {
    BodyMesh mesh;
    AddParallelogram(mesh, {-0.5f, -0.5f, -0.5f}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}); // front
    AddParallelogram(mesh, {0.5f, -0.5f, 0.5f}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1});   // back
    AddParallelogram(mesh, {-0.5f, -0.5f, 0.5f}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}); // left
    AddParallelogram(mesh, {0.5f, -0.5f, -0.5f}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});   // right
    AddParallelogram(mesh, {-0.5f, 0.5f, -0.5f}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});   // top
    AddParallelogram(mesh, {-0.5f, -0.5f, 0.5f}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0}); // bottom
    return mesh;
}

// Pointing up: a head from y = 0 to the tip at y = 0.5, a shaft 0.4 wide below it.
BodyMesh MakeArrow() {
    constexpr float halfThick = 0.1f;
    const Vector2 outline[] = {{0, 0.5f}, {-0.5f, 0}, {-0.2f, 0}, {-0.2f, -0.5f}, {0.2f, -0.5f}, {0.2f, 0}, {0.5f, 0}};
    BodyMesh mesh;
    auto cap = [&](float z, Vector3 normal) {
        auto at = [&](Vector2 p) { return BodyMesh::Vertex{{p.x, p.y, z}, {p.x + 0.5f, p.y + 0.5f}}; };
        // The head keeps the shaft's corners on its base, so the two pieces share an edge.
        AddPolygon(mesh, normal, {at(outline[0]), at(outline[1]), at(outline[2]), at(outline[5]), at(outline[6])},
                   false);
        // The shaft is a rectangle but is not marked as a parallelogram: its first edge runs down,
        // along v, where the mark promises u.
        AddPolygon(mesh, normal, {at(outline[2]), at(outline[3]), at(outline[4]), at(outline[5])}, false);
    };
    cap(-halfThick, {0, 0, -1});
    // Both caps list their corners in the same order, so only the normal tells which way a face
    // looks, not the winding.
    cap(halfThick, {0, 0, 1});
    // The outline runs counter-clockwise, so (dy, -dx) points out of each edge.
    constexpr int n = static_cast<int>(std::size(outline));
    for (int i = 0; i < n; ++i) {
        Vector2 a = outline[i];
        // The remainder closes the outline: the last edge runs from corner 6 back to corner 0.
        Vector2 b = outline[(i + 1) % n];
        Vector3 normal{b.y - a.y, -(b.x - a.x), 0};
        AddParallelogram(mesh, {a.x, a.y, -halfThick}, {b.x - a.x, b.y - a.y, 0}, {0, 0, 2 * halfThick}, normal);
    }
    return mesh;
}

BodyMesh MakeCylinder() {
    constexpr int sides = 16;
    BodyMesh mesh;
    auto rim = [](int i) {
        float a = 2 * kPi * static_cast<float>(i) / sides;
        return Vector3{0.5f * std::cos(a), 0, 0.5f * std::sin(a)};
    };
    for (int i = 0; i < sides; ++i) {
        Vector3 a = rim(i), b = rim(i + 1);
        // The sum of two rim points aims at the middle of the side, so each side is shaded flat;
        // side 0 faces 11.25 degrees.
        Vector3 normal = (a + b).Normalized();
        // The texture goes round once, 1/16 per side. The last side ends at u = 1 and does not
        // wrap to 0, which would squeeze the whole texture backwards into it.
        float u0 = static_cast<float>(i) / sides, u1 = static_cast<float>(i + 1) / sides;
        AddParallelogram(mesh, {a.x, -0.5f, a.z}, b - a, {0, 1, 0}, normal, {u0, 0}, {u1, 1});
    }
    for (float y : {0.5f, -0.5f}) {
        BodyMesh::Face face;
        face.normal = {0, y > 0 ? 1.0f : -1.0f, 0};
        face.first = static_cast<int>(mesh.vertices.size());
        face.count = sides;
        for (int i = 0; i < sides; ++i) {
            Vector3 p = rim(i);
            mesh.vertices.push_back({{p.x, y, p.z}, {p.x + 0.5f, p.z + 0.5f}});
        }
        mesh.faces.push_back(face);
    }
    return mesh;
}

// Each stack spans 22.5 degrees from pole to pole and each slice 30 degrees around. For example,
// point(4, 0) lies on the equator at (0.5, 0, 0) with uv (0, 0.5).
BodyMesh MakeSphere() {
    constexpr int stacks = 8;
    constexpr int slices = 12;
    BodyMesh mesh;
    auto point = [](int stack, int slice) {
        float theta = kPi * static_cast<float>(stack) / stacks; // from the top
        float phi = 2 * kPi * static_cast<float>(slice) / slices;
        Vector3 p{0.5f * std::sin(theta) * std::cos(phi), 0.5f * std::cos(theta),
                  0.5f * std::sin(theta) * std::sin(phi)};
        return BodyMesh::Vertex{p, {static_cast<float>(slice) / slices, 1 - static_cast<float>(stack) / stacks}};
    };
    for (int stack = 0; stack < stacks; ++stack) {
        for (int slice = 0; slice < slices; ++slice) {
            BodyMesh::Vertex a = point(stack, slice), b = point(stack, slice + 1);
            BodyMesh::Vertex c = point(stack + 1, slice + 1), d = point(stack + 1, slice);
            // The sphere is centred on the origin, so the sum of a face's corners points outward.
            Vector3 normal = (a.position + b.position + c.position + d.position).Normalized();
            // At a pole two of the four corners coincide: a and b at the top, c and d at the
            // bottom. One is left out, giving a triangle. The faces between narrow towards the
            // poles, so none is a parallelogram.
            if (stack == 0)
                AddPolygon(mesh, normal, {a, c, d}, false); // the top pole
            else if (stack == stacks - 1)
                AddPolygon(mesh, normal, {a, b, c}, false); // the bottom pole
            else
                AddPolygon(mesh, normal, {a, b, c, d}, false);
        }
    }
    return mesh;
}

} // namespace

// The first call builds all the shapes, whichever one it asks for; the references stay valid until
// the program exits.
const BodyMesh& BodyMesh::For(BodyShape shape) {
    static const BodyMesh quad = MakeQuad();
    static const BodyMesh box = MakeBox();
    static const BodyMesh arrow = MakeArrow();
    static const BodyMesh cylinder = MakeCylinder();
    static const BodyMesh sphere = MakeSphere();
    switch (shape) {
    case BodyShape::Quad: return quad;
    case BodyShape::Box: return box;
    case BodyShape::Arrow: return arrow;
    case BodyShape::Cylinder: return cylinder;
    case BodyShape::Sphere: return sphere;
    }
    // Reached only by a value outside the enum.
    return box;
}

} // namespace engine
