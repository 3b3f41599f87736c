/*
 * Turns bodies, sprites, particles and skeletons into screen-space triangles and hands them to a
 * batch from back to front. Each Add method moves its geometry into view space, opens an item with
 * BeginItem, adds faces through AddPolygon and closes the item with EndItem. AddPolygon cuts at
 * the near plane, projects, and measures how densely the image is shown; EndItem uses that density
 * to ask the texture cache for a size, so it has to come after the polygons. Items are ranges in
 * shared vertex and index arrays, which lets Draw sort the items without moving any geometry.
 */
#include "engine/render/WorldDrawer.h"

#include "engine/anim/AnimationWorld.h"
#include "engine/anim/SkeletalPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleWorld.h"
#include "engine/render/BodyRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kMaxPolygon = 24; // corners of a face after the near-plane cut
constexpr int kMaxCuts = 160;   // cut positions along one axis of a tiled face
// Kept well below kMaxCuts so that a texture with many repeats still leaves room for the depth
// cuts.
constexpr int kMaxRepeatCuts = 64;
constexpr float kDepthStep = 0.1f;  // a strip's depth changes by at most this share of its own
constexpr float kBendPixels = 2.0f; // most a texture line may bend within a tiled cell
constexpr int kMaxPieces = 8;       // columns (or rows) a tiled cell is cut into at most

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// Full colour facing -z (towards the camera of this game), darker on the sides and below.
float Shade(Vector3 worldNormal) {
    // A face towards -z gets 0.5 + 0.5 = 1, one facing straight up 0.8, and one facing sideways,
    // down or away 0.5. The normal may have any length.
    Vector3 n = worldNormal.Normalized();
    return std::min(1.0f, 0.5f + 0.5f * std::max(0.0f, -n.z) + 0.3f * std::max(0.0f, n.y));
}

Color Shaded(Color color, float shade) { return {color.r * shade, color.g * shade, color.b * shade, color.a}; }

// Rejects objects flattened along an axis; AddBody divides by the scale to transform normals.
bool HasUsableScale(Vector3 scale) {
    return std::abs(scale.x) > 1e-6f && std::abs(scale.y) > 1e-6f && std::abs(scale.z) > 1e-6f;
}

// Closes a list of cut positions with 1, sorted and without repeats; returns the count.
int Finish(float* out, int n) {
    // The array needs room for this one extra value.
    out[n++] = 1;
    std::sort(out, out + n);
    // Cuts closer than 1e-5 are merged, so a repeat and a depth step at the same place make no
    // sliver: 0, 0.25, 0.25, 1 becomes 0, 0.25, 1.
    int unique = 1;
    for (int i = 1; i < n; ++i)
        if (out[i] - out[unique - 1] > 1e-5f) out[unique++] = out[i];
    // When a cut just under 1 was kept, the final 1 was merged into it; restoring it makes the
    // strips reach the face's edge exactly.
    if (out[unique - 1] < 1) out[unique - 1] = 1;
    return unique;
}

// Positions in 0..1 where a tiled face is cut along one axis: at every whole repeat of the
// material coordinate m(x) = m0 + mSlope·x, and at depth steps so that each strip's depth
// changes by at most kDepthStep of its nearest depth. Depth along the axis is
// d0 + x·dSlope (+ dOther across the face). Returns the count, 0 and 1 included, sorted.
int Cuts(float m0, float mSlope, float d0, float dSlope, float dOther, float nearClip, float* out) {
    int n = 0;
    out[n++] = 0;
    if (std::abs(mSlope) > 1e-6f) {
        // With m0 = 0.5 and mSlope = 2 the coordinate runs from 0.5 to 2.5, and whole numbers 1
        // and 2 give cuts at 0.25 and 0.75. A negative slope yields them in falling order, which
        // Finish sorts. A whole number at either end needs no cut.
        float lo = std::min(m0, m0 + mSlope), hi = std::max(m0, m0 + mSlope);
        for (float k = std::floor(lo) + 1; k < hi && n < kMaxRepeatCuts; ++k) out[n++] = (k - m0) / mSlope;
    }
    if (std::abs(dSlope) > 1e-6f) {
        float x = 0;
        // The deeper of the two sides at x = 0; while even this one is behind the near plane,
        // nothing of the strip is visible.
        const float startFar = std::max(d0, d0 + dOther);
        if (startFar < nearClip) {
            // The face starts behind the near plane: the first strip starts where it comes out.
            if (dSlope < 0) return Finish(out, n);
            // Solves for where the deeper side reaches the near plane: from depth -1 with slope 10
            // and a near plane at 1, that is x = 0.2.
            x = (nearClip - startFar) / dSlope;
            if (x < 1) out[n++] = x;
        }
        while (x < 1 && n < kMaxCuts - 1) {
            const float a = d0 + x * dSlope, b = a + dOther;
            if (dSlope < 0 && std::max(a, b) < nearClip) break; // the rest is behind the near plane
            // At depth 10 with slope 40 the step is 0.1 × 10 / 40 = 0.025, so the next strip
            // starts at depth 11 and strips grow with distance. Using at least nearClip and a
            // smallest step of 1/128 keeps the loop moving when the nearer side is at or behind
            // the camera.
            x += std::max(kDepthStep * std::max(std::min(a, b), nearClip) / std::abs(dSlope), 1.0f / 128);
            if (x < 1) out[n++] = x;
        }
    }
    return Finish(out, n);
}

// Interpolates in view space, before the perspective divide, where positions and image coordinates
// both change linearly along an edge.
WorldDrawer::ViewVertex LerpVertex(const WorldDrawer::ViewVertex& a, const WorldDrawer::ViewVertex& b, float t) {
    return {Vector3::Lerp(a.position, b.position, t), a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
}

} // namespace

void WorldDrawer::Draw(const RenderWorld& world, const Camera& camera, Vector2 frameSize, GeometryBatch& batch) {
    projection_ = camera.Projection(frameSize);
    cameraPosition_ = projection_.position;
    frame_ = frameSize;
    // Focal lengths in pixels: a 1280×720 frame with tanHalfFov 0.5 gives focalY_ = 360 / 0.5 =
    // 720, and with an aspect of 16:9 focalX_ is 720 too.
    focalY_ = frameSize.y * 0.5f / projection_.tanHalfFov;
    focalX_ = frameSize.x * 0.5f / (projection_.tanHalfFov * projection_.Aspect());
    // Clearing keeps the vectors' capacity, so later frames can reuse the memory.
    items_.clear();
    vertices_.clear();
    indices_.clear();
    sequence_ = 0;

    // Renderers of other kinds are passed over.
    for (Renderer* renderer : world.Renderers()) {
        if (const auto* body = dynamic_cast<const BodyRenderer*>(renderer))
            AddBody(*body);
        else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(renderer))
            AddSprite(*sprite);
    }
    if (const ParticleWorld* particles = Service<ParticleWorld>::TryGet())
        for (const ParticleSystem* system : particles->Systems())
            if (system) AddParticles(*system);
    if (const AnimationWorld* animations = Service<AnimationWorld>::TryGet())
        for (const SkeletalPlayer* player : animations->SkeletalPlayers())
            if (player) AddSkeleton(*player);

    // The farthest item comes first so that nearer ones paint over it. Equal depths go by sorting
    // order and then by the order of adding; since no two items share a sequence number, the
    // result is the same each frame even though std::sort is not stable.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
    // The spans are made only now, when the arrays have stopped growing; pointers taken earlier
    // could be left dangling by a reallocation.
    for (const Item& item : items_)
        batch.Add(item.texture, {vertices_.data() + item.firstVertex, item.vertexCount},
                  {indices_.data() + item.firstIndex, item.indexCount}, item.opaque);
}

// View y points up and screen y down, hence the minus. With a 1280×720 frame and both focal
// lengths 720, the view point (1, 1, 10) lands at (712, 288). It divides by view.z, so callers
// pass only points at or beyond the near plane.
Vector2 WorldDrawer::Project(Vector3 view) const {
    return {frame_.x * 0.5f + focalX_ * view.x / view.z, frame_.y * 0.5f - focalY_ * view.y / view.z};
}

// Opens the item that AddPolygon and EndItem reach through items_.back(), so items cannot be
// nested and each one needs its EndItem before the next begins. Density and opacity are gathered
// per item and start afresh here.
void WorldDrawer::BeginItem(float depth, int order) {
    Item item;
    item.depth = depth;
    item.order = order;
    item.sequence = sequence_++;
    item.firstVertex = static_cast<uint32_t>(vertices_.size());
    item.firstIndex = static_cast<uint32_t>(indices_.size());
    items_.push_back(item);
    density_ = 0;
    opaqueColor_ = true;
}

void WorldDrawer::EndItem(std::string_view path, TextureCache::Region plain, std::span<const SpriteLayer> layers) {
    Item& item = items_.back();
    item.vertexCount = static_cast<uint32_t>(vertices_.size()) - item.firstVertex;
    item.indexCount = static_cast<uint32_t>(indices_.size()) - item.firstIndex;
    // An item without triangles is taken back along with its vertices, and its texture is never
    // requested. A depth that is not finite is dropped as well, because a NaN would break the
    // ordering that std::sort relies on.
    if (item.indexCount == 0 || !std::isfinite(item.depth)) {
        vertices_.resize(item.firstVertex);
        indices_.resize(item.firstIndex);
        items_.pop_back();
        return;
    }
    TextureCache::Region region = path.empty() ? TextureCache::Region{} : textures_.Get(path, density_, layers);
    // An empty path ends up here too. With White() the item shows its plain colour, with SoftDot()
    // a round dot.
    if (!region.IsValid()) region = plain; // also for a missing image
    item.texture = region.texture;
    // Blending can be skipped just when both the image and every polygon's colour are fully
    // opaque.
    item.opaque = region.opaque && opaqueColor_;
    // Until here the vertices hold coordinates within the image, 0..1; this maps them to the
    // image's place in its texture. It must happen once per vertex, after the region is known.
    for (uint32_t i = item.firstVertex; i < item.firstVertex + item.vertexCount; ++i) {
        vertices_[i].u = region.U(vertices_[i].u);
        vertices_[i].v = region.V(vertices_[i].v);
    }
}

// Takes corners in view space, in order round the face, and appends to the item opened last.
// Returns false if it added nothing.
bool WorldDrawer::AddPolygon(const ViewVertex* corners, int count, Rgba8 color) {
    // One corner below the array size, because cutting a convex polygon with a plane can add one
    // corner: 23 become at most 24.
    if (count < 3 || count >= kMaxPolygon) return false;
    const float nearClip = projection_.nearClip;
    ViewVertex clipped[kMaxPolygon];
    int n = 0;
    bool beforeFar = false;
    for (int i = 0; i < count; ++i) {
        const ViewVertex& a = corners[i];
        const ViewVertex& b = corners[(i + 1) % count];
        const bool aIn = a.position.z >= nearClip, bIn = b.position.z >= nearClip;
        if (aIn) clipped[n++] = a;
        // The edge crosses the near plane, so its ends differ in depth and the division is sound.
        // From z = -1 to z = 3 with the plane at 1, t is 2 / 4 = 0.5. Adding the crossing right
        // after its starting corner keeps the corners in order.
        if (aIn != bIn) clipped[n++] = LerpVertex(a, b, (nearClip - a.position.z) / (b.position.z - a.position.z));
        // The far plane cuts nothing: a polygon is dropped when all its corners lie beyond it and
        // otherwise kept whole.
        beforeFar = beforeFar || a.position.z <= projection_.farClip;
    }
    if (n < 3 || !beforeFar) return false;

    Vector2 screen[kMaxPolygon];
    Vector2 lo{frame_.x, frame_.y}, hi{0, 0};
    for (int i = 0; i < n; ++i) {
        screen[i] = Project(clipped[i].position);
        lo = {std::min(lo.x, screen[i].x), std::min(lo.y, screen[i].y)};
        hi = {std::max(hi.x, screen[i].x), std::max(hi.y, screen[i].y)};
    }
    if (hi.x < 0 || hi.y < 0 || lo.x > frame_.x || lo.y > frame_.y) return false; // off screen

    // Texel density: pixels per whole image along each edge (sizes the image's bucket).
    for (int i = 0; i < n; ++i) {
        // An edge 300 pixels long that covers half the image asks for 300 / 0.5 = 600 pixels. The
        // largest value in the item wins, so its closest part decides the size; edges with hardly
        // any change in the image are skipped to avoid dividing by almost zero.
        const int j = (i + 1) % n;
        const float du = std::abs(clipped[j].u - clipped[i].u), dv = std::abs(clipped[j].v - clipped[i].v);
        const float span = std::max(du, dv);
        if (span > 1e-3f) density_ = std::max(density_, (screen[j] - screen[i]).Magnitude() / span);
    }

    opaqueColor_ = opaqueColor_ && color.a == 255;
    // Indices count from the item's own first vertex, as Draw passes each item its own vertex
    // range.
    const int base = static_cast<int>(vertices_.size()) - static_cast<int>(items_.back().firstVertex);
    for (int i = 0; i < n; ++i)
        vertices_.push_back(MakeVertex(screen[i].x, screen[i].y, color, clipped[i].u, clipped[i].v));
    // A fan round the first corner: five corners give triangles 0-1-2, 0-2-3 and 0-3-4. The face
    // must therefore be convex, or have a first corner that sees all the others.
    for (int i = 1; i + 1 < n; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
    return true;
}

void WorldDrawer::AddBody(const BodyRenderer& body) {
    const BodyMesh& mesh = BodyMesh::For(body.Shape());
    const Material& material = body.DrawnMaterial();
    const Color color = material.GetColor();
    if (color.a <= 0) return;
    const Transform& transform = body.GetTransform();
    const Vector3 scale = transform.LossyScale();
    if (!HasUsableScale(scale)) return;

    const Quaternion rotation = transform.Rotation();
    // Takes object directions to view space: the object's rotation first, then the inverse of the
    // camera's.
    const Quaternion toView = projection_.rotation.Inverse() * rotation;
    Placement place;
    // The columns are the object's axes in view space, each stretched by its scale, and the offset
    // is its origin relative to the camera.
    place.column[0] = toView * Vector3{scale.x, 0, 0};
    place.column[1] = toView * Vector3{0, scale.y, 0};
    place.column[2] = toView * Vector3{0, 0, scale.z};
    place.offset = projection_.rotation.Inverse() * (transform.Position() - cameraPosition_);

    // Most shapes sort by their origin, but a quad sorts by its farthest corner. A floor reaching
    // from depth 2 to 50 sorts at 50, so things standing on it at depth 20 are painted over it.
    float depth = place.offset.z;
    if (body.Shape() == BodyShape::Quad) {
        depth = -1e30f;
        for (int i = 0; i < 4; ++i)
            depth = std::max(depth, place.Apply(mesh.vertices[static_cast<size_t>(i)].position).z);
    }
    BeginItem(depth, body.SortingOrder());

    const bool textured = !material.MainTexture().empty();
    // Normals need the inverse scale to stay at right angles to a stretched surface: with scale
    // (2, 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0).
    const Vector3 inverseScale{1 / scale.x, 1 / scale.y, 1 / scale.z};
    for (const BodyMesh::Face& face : mesh.faces) {
        const Vector3 scaledNormal = Vector3::Scale(face.normal, inverseScale);
        if (!mesh.doubleSided) {
            Vector3 viewNormal = toView * scaledNormal;
            // The camera sits at the origin of view space, so the corner's position is also the
            // direction from the camera to the face. The normal's length does not matter because
            // only the sign of the dot product is used.
            Vector3 corner = place.Apply(mesh.vertices[static_cast<size_t>(face.first)].position);
            if (Vector3::Dot(viewNormal, corner) >= 0) continue; // turned away from the camera
        }
        // Shading uses the normal in world space, so a face keeps its brightness while the camera
        // turns.
        const Rgba8 faceColor = ToRgba8(mesh.lit ? Shaded(color, Shade(rotation * scaledNormal)) : color);
        // Repeats need a face that two edge directions describe. Without a texture there is
        // nothing to repeat, and the plain path makes fewer triangles.
        if (textured && face.parallelogram)
            AddTiledFace(place, mesh, face, material.MainTextureOffset(), material.MainTextureScale(), faceColor);
        else
            AddPlainFace(place, mesh, face, material.MainTextureOffset(), material.MainTextureScale(), faceColor);
    }
    EndItem(material.MainTexture(), textures_.White());
}

void WorldDrawer::AddPlainFace(const Placement& place, const BodyMesh& mesh, const BodyMesh::Face& face, Vector2 offset,
                               Vector2 scale, Rgba8 color) {
    ViewVertex corners[kMaxPolygon];
    // AddPolygon refuses kMaxPolygon corners or more, so the count stops one short of it.
    const int count = std::min(face.count, kMaxPolygon - 1);
    // The texture once across the face, from the repeat its smallest coordinate falls in.
    float uMin = 1e30f, vMin = 1e30f;
    for (int i = 0; i < count; ++i) {
        const BodyMesh::Vertex& v = mesh.vertices[static_cast<size_t>(face.first + i)];
        uMin = std::min(uMin, v.uv.x * scale.x + offset.x);
        vMin = std::min(vMin, v.uv.y * scale.y + offset.y);
    }
    // Coordinates from 1.25 to 1.75 have base 1 and become 0.25 to 0.75. A face that spans more
    // than one repeat is clamped at the image's edge.
    const float uBase = std::floor(uMin), vBase = std::floor(vMin);
    for (int i = 0; i < count; ++i) {
        const BodyMesh::Vertex& v = mesh.vertices[static_cast<size_t>(face.first + i)];
        // Material v runs upwards and image v downwards, hence the flip.
        corners[i] = {place.Apply(v.position), Clamp01(v.uv.x * scale.x + offset.x - uBase),
                      1 - Clamp01(v.uv.y * scale.y + offset.y - vBase)};
    }
    AddPolygon(corners, count, color);
}

void WorldDrawer::AddTiledFace(const Placement& place, const BodyMesh& mesh, const BodyMesh::Face& face, Vector2 offset,
                               Vector2 scale, Rgba8 color) {
    // Expects the four corners in order round the face: s runs from corner 0 to 1 and t from
    // corner 0 to 3. The corner opposite the first follows from those two edges, which is why the
    // face must be a parallelogram.
    const BodyMesh::Vertex* c = &mesh.vertices[static_cast<size_t>(face.first)];
    const Vector3 p0 = place.Apply(c[0].position);
    const Vector3 alongS = place.Apply(c[1].position) - p0;
    const Vector3 alongT = place.Apply(c[3].position) - p0;
    const Vector3 p2 = p0 + alongS + alongT;
    const float nearClip = projection_.nearClip;
    if (std::max({p0.z, p0.z + alongS.z, p0.z + alongT.z, p2.z}) < nearClip) return; // behind the camera

    // Material coordinates (repeats, v up): u runs along s, v along t.
    const float u0 = c[0].uv.x * scale.x + offset.x, uSlope = (c[1].uv.x - c[0].uv.x) * scale.x;
    const float v0 = c[0].uv.y * scale.y + offset.y, vSlope = (c[3].uv.y - c[0].uv.y) * scale.y;
    float sCuts[kMaxCuts], tCuts[kMaxCuts];
    // Each axis is cut with its own slope of depth, while the other axis gives the depth
    // difference across the strip.
    const int ns = Cuts(u0, uSlope, p0.z, alongS.z, alongT.z, nearClip, sCuts);
    const int nt = Cuts(v0, vSlope, p0.z, alongT.z, alongS.z, nearClip, tCuts);

    for (int i = 0; i + 1 < ns; ++i) {
        const float s0 = sCuts[i], s1 = sCuts[i + 1];
        // The repeat is read in the middle of the strip, because the edges lie on whole numbers
        // where rounding could pick the neighbour. A strip from 1 to 2 has its middle at 1.5, so 1
        // is subtracted and the image runs from 0 to 1.
        const float uRepeat = std::floor(u0 + uSlope * (s0 + s1) * 0.5f);
        for (int j = 0; j + 1 < nt; ++j) {
            const float t0 = tCuts[j], t1 = tCuts[j + 1];
            const float vRepeat = std::floor(v0 + vSlope * (t0 + t1) * 0.5f);
            // Gives the view position and image coordinates at any point of the face. The clamp
            // absorbs small rounding errors at the edges of a repeat.
            auto corner = [&](float s, float t) {
                return ViewVertex{p0 + alongS * s + alongT * t, Clamp01(u0 + uSlope * s - uRepeat),
                                  1 - Clamp01(v0 + vSlope * t - vRepeat)};
            };
            const ViewVertex c0 = corner(s0, t0), c1 = corner(s1, t0), c2 = corner(s1, t1), c3 = corner(s0, t1);
            // Pieces projects the corners, so it is used just for cells wholly in front of the
            // near plane. A cell that crosses the plane goes to AddPolygon in one piece to be cut
            // there.
            if (std::min({c0.position.z, c1.position.z, c2.position.z, c3.position.z}) >= nearClip) {
                // SDL maps textures affinely per triangle: across a strip whose depth changes,
                // a line running into the distance bends at the triangles' diagonals by about
                // its width on screen × the depth change. Wide strips are cut into columns
                // (and deep columns into rows) so that bend stays under a pixel.
                const int columns = Pieces(c0, c1, c3, c2);
                const int rows = Pieces(c0, c3, c1, c2);
                for (int a = 0; a < columns; ++a) {
                    // The end of one piece and the start of the next come from the same
                    // expression, so neighbours share exactly the same edge and leave no gap.
                    const float sa = s0 + (s1 - s0) * a / columns, sb = s0 + (s1 - s0) * (a + 1) / columns;
                    for (int b = 0; b < rows; ++b) {
                        const float ta = t0 + (t1 - t0) * b / rows, tb = t0 + (t1 - t0) * (b + 1) / rows;
                        // A fan round the cell's true centre: four triangles halve the affine
                        // error of two along the cell's diagonal.
                        const ViewVertex fan[6] = {corner((sa + sb) * 0.5f, (ta + tb) * 0.5f),
                                                   corner(sa, ta),
                                                   corner(sb, ta),
                                                   corner(sb, tb),
                                                   corner(sa, tb),
                                                   corner(sa, ta)};
                        AddPolygon(fan, 6, color);
                    }
                }
            } else {
                const ViewVertex cell[4] = {c0, c1, c2, c3};
                AddPolygon(cell, 4, color);
            }
        }
    }
}

int WorldDrawer::Pieces(const ViewVertex& a0, const ViewVertex& a1, const ViewVertex& b0, const ViewVertex& b1) const {
    // Edges a0-a1 and b0-b1 run the same way, on either side of the cell; the depth changes
    // from one edge to the other.
    const float width = std::max((Project(a1.position) - Project(a0.position)).Magnitude(),
                                 (Project(b1.position) - Project(b0.position)).Magnitude());
    const float nearest = std::min({a0.position.z, a1.position.z, b0.position.z, b1.position.z});
    const float farthest = std::max({a0.position.z, a1.position.z, b0.position.z, b1.position.z});
    // An edge 700 pixels wide with depths in the ratio 1.1 bends about 700 × 0.1 / 8 = 8.75
    // pixels, which makes five pieces. A cell at constant depth gives 0 and is raised to one
    // piece.
    const float bend = width * (farthest / nearest - 1) / 8; // pixels, with the fan's halving
    return std::clamp(static_cast<int>(std::ceil(bend / kBendPixels)), 1, kMaxPieces);
}

void WorldDrawer::AddSprite(const SpriteRenderer& sprite) {
    const SpriteRef& image = sprite.GetSprite();
    const Color color = sprite.DrawnColor();
    if (!image || color.a <= 0) return;
    const Transform& transform = sprite.GetTransform();
    const Vector3 scale = transform.LossyScale();
    const Vector2 size = sprite.LocalSize();
    const Quaternion toView = projection_.rotation.Inverse() * transform.Rotation();
    const Vector3 right = toView * Vector3{size.x * scale.x, 0, 0};
    const Vector3 up = toView * Vector3{0, size.y * scale.y, 0};
    const Vector3 centre = projection_.rotation.Inverse() * (transform.Position() - cameraPosition_);

    // Flipping swaps the image coordinates and leaves the corners where they are.
    const float uLeft = sprite.FlipX() ? 1.0f : 0.0f, vTop = sprite.FlipY() ? 1.0f : 0.0f;
    const ViewVertex corners[4] = {
        {centre - right * 0.5f + up * 0.5f, uLeft, vTop},
        {centre + right * 0.5f + up * 0.5f, 1 - uLeft, vTop},
        {centre + right * 0.5f - up * 0.5f, 1 - uLeft, 1 - vTop},
        {centre - right * 0.5f - up * 0.5f, uLeft, 1 - vTop},
    };
    // A tilted sprite sorts as a whole by the depth of its centre.
    BeginItem(centre.z, sprite.SortingOrder());
    AddPolygon(corners, 4, ToRgba8(color));
    // Passing the layers lets the cache compose the image the first time its name is seen.
    EndItem(image->path, textures_.White(), image->layers);
}

void WorldDrawer::AddSkeleton(const SkeletalPlayer& player) {
    if (!player.Skeleton()) return;
    const std::vector<SkeletonBone>& bones = player.Skeleton()->Bones();
    const std::span<const SkeletonBonePose> pose = player.Pose();
    const Transform& transform = player.GetTransform();
    const Vector3 scale = transform.LossyScale();
    if (!HasUsableScale(scale)) return;
    const Quaternion toView = projection_.rotation.Inverse() * transform.Rotation();
    Placement place;
    place.column[0] = toView * Vector3{scale.x, 0, 0};
    place.column[1] = toView * Vector3{0, scale.y, 0};
    place.column[2] = toView * Vector3{0, 0, scale.z};
    place.offset = projection_.rotation.Inverse() * (transform.Position() - cameraPosition_);
    const Rgba8 white = ToRgba8(Color::White());

    // Stops at the shorter of the two lists, so a pose with fewer bones than the skeleton is not
    // read past its end.
    for (size_t i = 0; i < bones.size() && i < pose.size(); ++i) {
        const SkeletonBone& bone = bones[i];
        if (bone.image.empty()) continue;
        // The image stands along the bone: its height runs from the bone's middle towards the
        // tip and back, its width across the bone.
        const SkeletonBonePose& p = pose[i];
        const Vector2 centre = p.LocalToSkeleton({bone.length * 0.5f, 0});
        // Subtracting the mapped centre leaves just a direction and a length, so the corners below
        // can be built by adding and subtracting.
        const Vector2 up = p.LocalToSkeleton({bone.length * 0.5f + bone.imageSize.y * 0.5f, 0}) - centre;
        // The bone points along its local +x, so the right-hand side of the upright image is local
        // -y.
        const Vector2 right = p.LocalToSkeleton({bone.length * 0.5f, -bone.imageSize.x * 0.5f}) - centre;
        // The skeleton is flat: its points lie in the object's z = 0 plane before they are placed
        // in view space.
        auto at = [&](Vector2 q, float u, float v) { return ViewVertex{place.Apply({q.x, q.y, 0}), u, v}; };
        const ViewVertex corners[4] = {
            at(centre + up - right, 0, 0),
            at(centre + up + right, 1, 0),
            at(centre - up + right, 1, 1),
            at(centre - up - right, 0, 1),
        };
        BeginItem(place.offset.z, 0); // bones tie at the object's depth and paint in bone order
        AddPolygon(corners, 4, white);
        // Each bone is an item of its own because it has its own image; an image that cannot be
        // loaded leaves a white rectangle.
        EndItem(bone.image, textures_.White());
    }
}

void WorldDrawer::AddParticles(const ParticleSystem& system) {
    const std::string& path = system.Settings().texture;
    // No object rotation takes part here, as particles always face the view.
    const Quaternion toView = projection_.rotation.Inverse();
    for (const Particle& particle : system.Particles()) {
        if (particle.color.a <= 0 || particle.size <= 0) continue;
        const Vector3 centre = toView * (system.WorldPosition(particle) - cameraPosition_);
        // All four corners share the centre's depth, so a particle is either wholly in front of
        // the near plane or left out.
        if (centre.z < projection_.nearClip) continue;
        // Billboards: square to the view, `size` world units across.
        const float half = particle.size * 0.5f;
        const ViewVertex corners[4] = {
            {{centre.x - half, centre.y + half, centre.z}, 0, 0},
            {{centre.x + half, centre.y + half, centre.z}, 1, 0},
            {{centre.x + half, centre.y - half, centre.z}, 1, 1},
            {{centre.x - half, centre.y - half, centre.z}, 0, 1},
        };
        // One item per particle, so particles are sorted individually among the bodies and
        // sprites.
        BeginItem(centre.z, 0);
        AddPolygon(corners, 4, ToRgba8(particle.color));
        EndItem(path, textures_.SoftDot());
    }
}

} // namespace engine
