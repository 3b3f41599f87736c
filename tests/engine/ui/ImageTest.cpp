/*
 * Checks which part of a rectangle and of its texture an Image shows for a given fill, and that a
 * fade stays within 0 to 1. VisibleRect and VisibleUv are asked directly, so nothing is drawn and
 * no frame is stepped.
 */
#include "engine/ui/Image.h"

#include "UiFixture.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

struct FillCase {
    FillMethod method;
    FillOrigin origin;
    float amount;
    Rect expected; // of the rectangle (100, 200, 400, 40)
};

// The origin names the edge that stays put. From the right, 0.25 of 400 leaves 100 units starting
// at 100 + 400 - 100 = 400; from the top, half of 40 leaves 20 starting at 200 + 40 - 20 = 220, as
// y grows upwards.
const FillCase kFills[] = {
    {FillMethod::Horizontal, FillOrigin::Left, 0.25f, {100, 200, 100, 40}},
    {FillMethod::Horizontal, FillOrigin::Right, 0.25f, {400, 200, 100, 40}},
    {FillMethod::Horizontal, FillOrigin::Left, 0, {100, 200, 0, 40}},
    {FillMethod::Horizontal, FillOrigin::Right, 1, {100, 200, 400, 40}},
    {FillMethod::Vertical, FillOrigin::Bottom, 0.5f, {100, 200, 400, 20}},
    {FillMethod::Vertical, FillOrigin::Top, 0.5f, {100, 220, 400, 20}},
    {FillMethod::Horizontal, FillOrigin::Left, 1.5f, {100, 200, 400, 40}}, // clamped to 1
    {FillMethod::Horizontal, FillOrigin::Left, -1, {100, 200, 0, 40}},     // clamped to 0
};

TEST(Image, FilledImageDrawsItsShareFromTheOrigin) {
    UiFixture f;
    // The object's own size does not matter, because VisibleRect works on the rectangle passed to
    // it.
    Image& image = f.MakeRect("Bar", {0, 0, 1, 1}).AddComponent<Image>();
    image.SetType(ImageType::Filled);
    for (const FillCase& c : kFills) {
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillAmount(c.amount);
        EXPECT_EQ(image.VisibleRect({100, 200, 400, 40}), c.expected) << "amount " << c.amount;
    }
}

TEST(Image, SpriteUvFollowsTheFillAndOnlyFilledImagesCut) {
    UiFixture f;
    Image& image = f.MakeRect("Bar", {0, 0, 1, 1}).AddComponent<Image>();
    image.SetFillAmount(0.3f);
    EXPECT_EQ(image.VisibleRect({0, 0, 50, 50}), (Rect{0, 0, 50, 50})) << "a simple image ignores the fill";
    image.SetType(ImageType::Filled);
    image.SetFillOrigin(FillOrigin::Right);
    Rect uv = image.VisibleUv();
    // Filling 0.3 from the right keeps the last part of the texture, from 1 - 0.3 = 0.7 to 1, at
    // full height.
    EXPECT_NEAR(uv.x, 0.7f, 1e-6f);
    EXPECT_NEAR(uv.width, 0.3f, 1e-6f);
    EXPECT_EQ(uv.height, 1);
}

TEST(Image, AlphaFadesAreKeptInRange) {
    UiFixture f;
    Image& image = f.MakeRect("Flash", {0, 0, 1, 1}).AddComponent<Image>();
    image.SetColor({1, 0, 0, 0.5f});
    // The fade goes through the base interface and may change only the alpha: the red set above
    // must survive.
    Fadeable& fadeable = image;
    EXPECT_EQ(fadeable.FadeValue(), 0.5f);
    fadeable.SetFadeValue(1.1f); // an out-back fade overshooting
    EXPECT_EQ(image.GetColor(), (Color{1, 0, 0, 1}));
    fadeable.SetFadeValue(-0.2f);
    EXPECT_EQ(image.GetColor().a, 0);
}

} // namespace
} // namespace engine::test
