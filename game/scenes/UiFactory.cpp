/*
 * Builds the UI objects of one scene. Canvas makes a root; Node and FullScreen make a child with a
 * rectangle, and the other builders put an image, text or button on such a child. Larger pieces
 * are put together from smaller ones: a cancel button passes through MakeButton, Caption, Label
 * and Node in turn. The factory keeps only its reference to the scene, and callers get references
 * to the finished components to adjust further. The order of the steps matters where one reads
 * what another has set, as Caption does with a button's size and image.
 */
#include "game/scenes/UiFactory.h"

#include "game/common/AccessibilitySettings.h"
#include "game/common/ClickSound.h"
#include "game/common/LocalizedText.h"
#include "game/common/Strings.h"
#include "game/scenes/UiColors.h"

#include "engine/core/Scene.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/LabelFit.h"
#include "engine/ui/RectTransform.h"
#include <algorithm>

namespace game {
namespace {

// Borders are in pixels of the source art. On the 256 x 256 panel art, 64 on each side leaves a
// middle of 128 x 128 to stretch.
constexpr engine::SpriteBorder kPanelBorder{64, 64, 64, 64};
constexpr engine::SpriteBorder kButtonBorder{56, 48, 56, 48};
// The bar art is 64 high, so borders of 32 leave no middle in height and 448 of its 512 pixels in
// width.
constexpr engine::SpriteBorder kBarBorder{32, 32, 32, 32};

const engine::Color kTitleShadow{0.08f, 0.05f, 0.2f, 0.9f};
const engine::Color kPageTitlePlate{0.08f, 0.06f, 0.2f, 0.75f};
// On a canvas 1920 high the top edge is at y 960, so the 110 high title spans 785 to 895.
// PageBackButton takes its height from here too.
constexpr engine::Vector2 kPageTitleAt{0, 840};
constexpr engine::Vector2 kPageTitleSize{500, 110};
constexpr float kPageTitleFont = 84;

} // namespace

engine::SpriteRef UiFactory::Art(std::string_view file, engine::Vector2 pixels, engine::SpriteBorder border) {
    return engine::MakeSprite(std::string(file), pixels, border);
}

engine::GameObject& UiFactory::Canvas(std::string name) {
    engine::GameObject& object = scene_.CreateObject(std::move(name));
    object.AddComponent<engine::RectTransform>();
    object.AddComponent<engine::Canvas>().textScale = AccessibilitySettings::TextScale();
    return object;
}

// The object is created under its parent first, so the position set here is relative to that
// parent.
engine::GameObject& UiFactory::Node(std::string name, engine::GameObject& parent, engine::Vector2 position,
                                    engine::Vector2 size) {
    engine::GameObject& object = scene_.CreateObject(std::move(name), &parent.GetTransform());
    object.AddComponent<engine::RectTransform>().SetSizeDelta(size);
    object.GetTransform().SetLocalPosition({position.x, position.y, 0});
    return object;
}

engine::GameObject& UiFactory::FullScreen(std::string name, engine::GameObject& parent) {
    engine::GameObject& object = scene_.CreateObject(std::move(name), &parent.GetTransform());
    object.AddComponent<engine::RectTransform>().Stretch();
    return object;
}

engine::Image& UiFactory::Picture(std::string name, engine::GameObject& parent, engine::Vector2 position,
                                  engine::Vector2 size, std::string_view art, engine::Color color) {
    engine::Image& image = Node(std::move(name), parent, position, size).AddComponent<engine::Image>();
    // Without art the image gets no sprite, only its colour. With art, the node's own size also
    // serves as the sprite's pixel size.
    if (!art.empty()) image.SetSprite(Art(art, size));
    image.SetColor(color);
    // A picture is decoration, so it must not take taps meant for what it lies on.
    image.SetRaycastTarget(false);
    return image;
}

// The raycast target is left on here, unlike in Picture, because catching taps is the point.
// PopupRoot adds it before the caller's content, so it comes first among the popup's children.
engine::Image& UiFactory::Backdrop(engine::GameObject& parent, float alpha) {
    engine::Image& image = FullScreen("Backdrop", parent).AddComponent<engine::Image>();
    image.SetColor(engine::Color(0, 0, 0, alpha));
    return image;
}

engine::Image& UiFactory::Panel(std::string name, engine::GameObject& parent, engine::Vector2 position,
                                engine::Vector2 size) {
    engine::Image& image = Node(std::move(name), parent, position, size).AddComponent<engine::Image>();
    image.SetSprite(Art("Art/panel.svg", {256, 256}, kPanelBorder));
    image.SetType(engine::ImageType::Sliced);
    return image;
}

// UiText only views its characters, so the caller's string must live until this returns. A key
// gets a LocalizedText component that holds it; Apply comes after the key is set because it needs
// the key to find the text.
engine::Text& UiFactory::Label(std::string name, engine::GameObject& parent, engine::Vector2 position,
                               engine::Vector2 size, UiText text, float fontSize, engine::Color color,
                               engine::TextAlignment alignment) {
    engine::Text& label = Node(std::move(name), parent, position, size).AddComponent<engine::Text>();
    if (text.isKey) {
        LocalizedText& localized = label.GetGameObject().AddComponent<LocalizedText>();
        localized.key = text.text;
        localized.Apply();
    } else {
        label.SetText(text.text);
    }
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(alignment);
    return label;
}

engine::Button& UiFactory::MakeButton(std::string name, engine::GameObject& parent, engine::Vector2 position,
                                      engine::Vector2 size, UiText caption, std::string_view art) {
    // The name is copied, not moved, because the caption's name is made from it below.
    engine::GameObject& object = Node(name, parent, position, size);
    engine::Image& image = object.AddComponent<engine::Image>();
    image.SetSprite(Art(art, {256, 128}, kButtonBorder));
    image.SetType(engine::ImageType::Sliced);
    engine::Button& button = object.AddComponent<engine::Button>();
    object.AddComponent<ClickSound>();
    // Comes after the image is set up, since Caption measures the face from it. A button 100 high
    // gets a caption font of 42; an empty caption creates no label at all.
    if (!caption.text.empty()) Caption(button, name + " Caption", caption, size.y * 0.42f);
    return button;
}

engine::Button& UiFactory::MakeCancelButton(std::string name, engine::GameObject& parent, engine::Vector2 position,
                                            engine::Vector2 size, UiText caption, std::string_view art) {
    engine::Button& button = MakeButton(std::move(name), parent, position, size, caption, art);
    button.SetCancel(true);
    return button;
}

engine::Text& UiFactory::Caption(engine::Button& button, std::string name, UiText text, float fontSize, float iconRoom,
                                 engine::Color color) {
    engine::GameObject& object = button.GetGameObject();
    const engine::Vector2 size = object.GetComponent<engine::RectTransform>()->SizeDelta();
    const engine::Vector2 insets = engine::LabelFitCheck::FaceInsets(object.GetComponent<engine::Image>(), size.x);
    // Only one side gives up room for the icon. With a width of 400, insets of 30 and iconRoom 80,
    // left is 30 and right 110, so the caption is 260 wide and its centre moves to x -40.
    const float left = insets.x + std::max(0.0f, -iconRoom), right = insets.y + std::max(0.0f, iconRoom);
    const float width = size.x - left - right;
    return Label(std::move(name), object, {(left - right) / 2, 0}, {width, size.y}, text, fontSize, color);
}

// Plate, shadow and title are added in that order, from back to front. Both labels take the same
// UiText, so a key is localized in each and the shadow keeps matching the title.
engine::Text& UiFactory::PageTitle(engine::GameObject& page, UiText text) {
    engine::Image& plate = Panel("TitlePlate", page, kPageTitleAt, {kPageTitleSize.x + 40, kPageTitleSize.y + 10});
    plate.SetColor(kPageTitlePlate);
    plate.SetRaycastTarget(false);
    Label("TitleShadow", page, {kPageTitleAt.x + 5, kPageTitleAt.y - 5}, kPageTitleSize, text, kPageTitleFont,
          kTitleShadow);
    return Label("Title", page, kPageTitleAt, kPageTitleSize, text, kPageTitleFont, kGold);
}

engine::Button& UiFactory::PageBackButton(std::string name, engine::GameObject& page) {
    // Spans x -500 to -300, which leaves 30 units before the title plate's left edge at -270.
    return MakeCancelButton(std::move(name), page, {-400, kPageTitleAt.y}, {200, 100}, Tr("common.back"),
                            "Art/button-red.svg");
}

engine::Image& UiFactory::Bar(std::string name, engine::GameObject& parent, engine::Vector2 position,
                              engine::Vector2 size, engine::Color fillColor, engine::FillOrigin origin) {
    engine::Image& track = Node(name, parent, position, size).AddComponent<engine::Image>();
    track.SetSprite(Art("Art/bar-back.svg", {512, 64}, kBarBorder));
    track.SetType(engine::ImageType::Sliced);
    track.SetRaycastTarget(false);
    // The fill is a child of the track with the same size and centre, so moving the track moves
    // both. Picture has already turned off its raycast target.
    engine::Image& fill = Picture(name + " Fill", track.GetGameObject(), {0, 0}, size, "Art/bar-fill.svg", fillColor);
    // A filled image shows a share of itself from the origin side, so progress is changed on the
    // returned fill without resizing it.
    fill.SetType(engine::ImageType::Filled);
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    fill.SetFillOrigin(origin);
    return fill;
}

} // namespace game
