#pragma once
// Draws the world as the main camera sees it: every renderer listed in the RenderWorld (bodies
// and sprites), the live particles of the ParticleWorld's systems and the bone images of the
// AnimationWorld's skeletal players, projected in perspective into screen pixels and painted
// far to near as textured triangles.
//
// Order. Each renderer is one item at one depth along the camera's view axis: the depth of its
// object's position, except a Quad body, which takes its farthest corner, so a floor or a road
// (a long quad) is painted before everything standing on it. Items at the same depth paint in
// sorting order (lower first), then in the order they were listed. A convex body needs no
// order inside it: its faces turned away from the camera are culled.
//
// Geometry is cut at the camera's near plane; textured quad faces are also cut at every
// repeat of a tiled texture (SDL clamps texture coordinates) and into strips whose depth
// changes little, so the affine texturing of SDL_RenderGeometry stays close to perspective.
// Box, arrow, cylinder and sphere faces are lit by a fixed light from the camera's side and
// above (a face towards -z shows its full colour, sides are darker); quads, sprites and
// particles show their colour as it is. Sprites are drawn in their DrawnColor (the sprite's
// colour times its material's). Particles are squares facing the camera, `size` world units
// across, with the system's texture or a soft round dot. A skeletal player's bone image is
// drawn in the object's local x/y plane standing along the bone (its height from the bone's
// middle towards tip and root, its width across), every bone at the object's depth in bone
// order.
//
// An opaque image drawn in an opaque colour (the road) is drawn without blending; the frame
// is the same, but the renderer does not read back the pixels it covers.
//
// All buffers keep their capacity: a steady frame allocates nothing. Main thread only, once per
// frame after the engine's frame step.

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/BodyMesh.h"
#include "engine/render/CameraProjection.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/TextureCache.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BodyRenderer;
class Camera;
class ParticleSystem;
class RenderWorld;
class SkeletalPlayer;
class SpriteRenderer;

class WorldDrawer {
public:
    explicit WorldDrawer(TextureCache& textures) : textures_(textures) {}

    // Draws into the current render target of `frameSize` pixels.
    void Draw(const RenderWorld& world, const Camera& camera, Vector2 frameSize, GeometryBatch& batch);

    // Items (renderers and particles) drawn in the last frame.
    int ItemsDrawn() const { return static_cast<int>(items_.size()); }

    // A corner of a polygon in view space, with its texture coordinates in the image (0..1,
    // v down from the top).
    struct ViewVertex {
        Vector3 position;
        float u = 0;
        float v = 0;
    };

private:
    struct Item {
        float depth = 0;
        int order = 0;
        uint32_t sequence = 0;
        SDL_Texture* texture = nullptr;
        bool opaque = false; // an opaque image in an opaque colour: drawn without blending
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };
    // An object's local space as seen from the camera: view = linear * local + offset.
    struct Placement {
        Vector3 column[3];
        Vector3 offset;
        Vector3 Apply(Vector3 local) const {
            return column[0] * local.x + column[1] * local.y + column[2] * local.z + offset;
        }
    };

    void AddBody(const BodyRenderer& body);
    void AddSprite(const SpriteRenderer& sprite);
    void AddParticles(const ParticleSystem& system);
    void AddSkeleton(const SkeletalPlayer& player);

    void BeginItem(float depth, int order);
    // Ends the item with the image at `path` sized for its largest drawn texel density (the
    // `plain` region without a path or for a missing image) and maps its texture coordinates
    // into the image's region. An item that drew nothing is dropped.
    void EndItem(std::string_view path, TextureCache::Region plain, std::span<const SpriteLayer> layers = {});
    // Clips a convex view-space polygon at the near plane, projects it and appends it to the
    // current item. Returns whether anything was added.
    bool AddPolygon(const ViewVertex* corners, int count, Rgba8 color);
    // A textured parallelogram face cut at texture repeats and depth steps.
    void AddTiledFace(const Placement& place, const BodyMesh& mesh, const BodyMesh::Face& face, Vector2 offset,
                      Vector2 scale, Rgba8 color);
    // How many pieces a tiled cell is cut into across edges a and b (a0-a1 and b0-b1 run the same
    // way) so that affine texturing bends a texture line by at most kBendPixels on screen.
    int Pieces(const ViewVertex& a0, const ViewVertex& a1, const ViewVertex& b0, const ViewVertex& b1) const;
    // A face drawn whole, the texture once across it.
    void AddPlainFace(const Placement& place, const BodyMesh& mesh, const BodyMesh::Face& face, Vector2 offset,
                      Vector2 scale, Rgba8 color);
    Vector2 Project(Vector3 view) const;

    TextureCache& textures_;
    CameraProjection projection_;
    Vector3 cameraPosition_;
    float focalX_ = 1; // pixels per unit of x / z
    float focalY_ = 1;
    Vector2 frame_;
    float density_ = 0;       // pixels per image side of the item being built
    bool opaqueColor_ = true; // every polygon of the item being built has full alpha

    std::vector<Item> items_;
    std::vector<RenderVertex> vertices_;
    std::vector<int> indices_; // from each item's first vertex
    uint32_t sequence_ = 0;
};

} // namespace engine
