#pragma once
// How a body renderer's surface looks: a colour (multiplied with the texture; alpha 0..1 is
// the surface's opacity), the main texture (a resource path such as "Textures/road.svg", or
// empty for a plain colour) and where that texture sits on the surface: its offset and scale in
// texture repeats (1 = one whole repeat; the road scrolls by moving the offset's y).
// Plain data, copied when a renderer asks for its own instance. Main thread only.

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

#include <string>
#include <utility>

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string name, Color color = Color::White(), std::string mainTexture = {})
        : name_(std::move(name)), color_(color), mainTexture_(std::move(mainTexture)) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }

    const std::string& MainTexture() const { return mainTexture_; }
    void SetMainTexture(std::string path) { mainTexture_ = std::move(path); }

    Vector2 MainTextureOffset() const { return mainTextureOffset_; }
    void SetMainTextureOffset(Vector2 offset) { mainTextureOffset_ = offset; }
    Vector2 MainTextureScale() const { return mainTextureScale_; }
    void SetMainTextureScale(Vector2 scale) { mainTextureScale_ = scale; }

private:
    std::string name_;
    Color color_ = Color::White();
    std::string mainTexture_;
    Vector2 mainTextureOffset_;
    Vector2 mainTextureScale_{1, 1};
};

} // namespace engine
