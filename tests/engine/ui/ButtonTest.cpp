/*
 * Checks how a button shows that it cannot be used: every graphic under it is tinted, taps are
 * ignored, and the original colours return when it is enabled again. Each test builds its own
 * fixture with a picture on the button and a caption as its child, each in a different colour, so
 * a mix-up between the two would show.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "UiFixture.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

Color Times(Color c, Color tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

void ExpectColor(Color actual, Color expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

struct DimFixture : UiFixture {
    int clicks = 0;
    // Members are initialised in this order: the counter must exist before the button is given a
    // reference to it, and the picture and caption are both reached through the button.
    Button& button = MakeButton("Button", {100, 100, 300, 120}, clicks);
    Image& picture = *button.GetComponent<Image>();
    Text& caption = MakeRect("Caption", {100, 100, 300, 120}, &button.GetTransform()).AddComponent<Text>();
    const Color pictureColor{0.2f, 0.6f, 1.0f, 1.0f};
    const Color captionColor{1.0f, 0.9f, 0.3f, 0.8f};

    DimFixture() {
        picture.SetColor(pictureColor);
        caption.SetColor(captionColor);
    }
};

TEST(Button, NotInteractableDimsEveryGraphicAndIgnoresTaps) {
    DimFixture f;
    f.button.SetInteractable(false);
    EXPECT_TRUE(f.button.IsDimmed());
    ExpectColor(f.picture.GetColor(), Times(f.pictureColor, Button::DimmedTint));
    ExpectColor(f.caption.GetColor(), Times(f.captionColor, Button::DimmedTint));
    f.TapCanvas({250, 160});
    EXPECT_EQ(f.clicks, 0);
}

TEST(Button, InteractableAgainGetsItsOwnColoursBackAndClicks) {
    DimFixture f;
    f.button.SetInteractable(false);
    f.button.SetInteractable(false); // a second call must not dim twice
    ExpectColor(f.picture.GetColor(), Times(f.pictureColor, Button::DimmedTint));
    f.button.SetInteractable(true);
    EXPECT_FALSE(f.button.IsDimmed());
    ExpectColor(f.picture.GetColor(), f.pictureColor);
    ExpectColor(f.caption.GetColor(), f.captionColor);
    f.TapCanvas({250, 160});
    EXPECT_EQ(f.clicks, 1);
}

TEST(Button, GraphicDestroyedWhileDimmedIsSkippedOnRestore) {
    DimFixture f;
    f.button.SetInteractable(false);
    f.host.GetScene().Destroy(f.caption.GetGameObject());
    // The destroy is carried out during this frame, so the caption is really gone before the
    // colours are restored.
    f.host.Step();
    f.button.SetInteractable(true);
    ExpectColor(f.picture.GetColor(), f.pictureColor);
}

} // namespace
} // namespace engine::test
