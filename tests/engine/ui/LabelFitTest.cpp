// Measuring a label against its room: a caption that fills its whole button runs into the
// rounded ends, one sized to the button's face fits by shrinking a little, and one that would
// have to shrink too far does not fit; inline sprites and line breaks count as the drawer
// draws them.
#include "engine/ui/LabelFit.h"

#include "UiFixture.h"

#include "engine/render/TextMetrics.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

constexpr SpriteBorder kButtonBorder{56, 48, 56, 48};

struct FitFixture : UiFixture {
    TextMetrics metrics;
    LabelFitCheck check{metrics};

    // A 560 x 140 button with a sliced picture and a caption over `captionRect` (in the
    // button's own units: lower-left corner and size).
    Text& Caption(std::string_view text, Rect captionRect, float fontSize = 58) {
        int clicks = 0;
        Button& button = MakeButton("Button", {260, 900, 560, 140}, clicks);
        Image& picture = *button.GetComponent<Image>();
        picture.SetSprite(MakeSprite("Art/button-green.svg", {256, 128}, kButtonBorder));
        picture.SetType(ImageType::Sliced);
        Text& label = MakeRect("Caption", captionRect, &button.GetTransform()).AddComponent<Text>();
        label.SetText(text);
        label.SetFontSize(fontSize);
        return label;
    }
};

TEST(LabelFitTest, ACaptionFillingItsWholeButtonRunsIntoTheRoundedEnds) {
    FitFixture f;
    ASSERT_TRUE(f.metrics.IsOpen());
    const LabelFit fit = f.check.Measure(f.Caption("Revive (watch an ad)", {0, 0, 560, 140}));
    EXPECT_GT(fit.needed.x, 560) << "wider than the button at its size";
    EXPECT_NEAR(fit.drawn.width, 560, 1) << "shrunk to the whole rectangle";
    EXPECT_FALSE(fit.Inside()) << fit.Describe();
    EXPECT_FALSE(fit.Fits());
}

TEST(LabelFitTest, ACaptionSizedToTheFaceFitsAndOneShrunkTooFarDoesNot) {
    FitFixture f;
    const Rect face{34, 0, 560 - 68, 140}; // the rounded ends take 0.6 of each 56-unit border
    const LabelFit revive = f.check.Measure(f.Caption("Revive (watch an ad)", face));
    EXPECT_TRUE(revive.Fits()) << revive.Describe();
    EXPECT_LT(revive.scale, 1.0f);
    EXPECT_NEAR(revive.room.width, 560 - 2 * 56 * 0.6f, 0.5f);

    FitFixture g;
    const LabelFit longer = g.check.Measure(g.Caption("Revive the hero by watching a whole video ad", face));
    EXPECT_TRUE(longer.Inside());
    EXPECT_LT(longer.scale, LabelFit::SmallestScale);
    EXPECT_FALSE(longer.Fits()) << "too small to read";
}

TEST(LabelFitTest, LargeTextIsMeasuredAtItsCanvassScaleAndStillFitsWhereItsRoomHoldsItBack) {
    FitFixture f;
    f.canvas.textScale = 1.25f;
    const Rect face{34, 0, 560 - 68, 140};
    const LabelFit play = f.check.Measure(f.Caption("Play", face));
    EXPECT_FLOAT_EQ(play.textScale, 1.25f);
    EXPECT_NEAR(play.drawn.height, 58 * 1.25f, 0.01f) << "room to grow: a quarter larger";
    EXPECT_TRUE(play.Fits());

    FitFixture g;
    const LabelFit before = g.check.Measure(g.Caption("Revive (watch an ad)", face));
    g.canvas.textScale = 1.25f;
    const LabelFit after = g.check.Measure(*g.host.GetScene().FindObjectOfType<Text>());
    EXPECT_NEAR(after.drawn.width, before.drawn.width, 0.5f) << "held to the face it filled already";
    EXPECT_LT(after.scale, before.scale);
    EXPECT_TRUE(after.Fits()) << "drawn as large as before: " << after.Describe();
}

TEST(LabelFitTest, AnotherTextCanBeMeasuredInTheSameLabelAndLinesStack) {
    FitFixture f;
    Text& label = f.Caption("Play", {34, 0, 492, 140});
    EXPECT_TRUE(f.check.Measure(label).Fits());
    const LabelFit one = f.check.Measure(label, "Reanimar (ver un anuncio)");
    const LabelFit two = f.check.Measure(label, "Reanimar\n(ver un anuncio)");
    EXPECT_NEAR(two.needed.y, 2 * one.needed.y, 0.01f);
    EXPECT_LT(two.needed.x, one.needed.x);
}

TEST(LabelFitTest, InlineSpritesAreAsWideAsTheDrawerMakesThem) {
    FitFixture f;
    Text& label = f.Caption("200", {34, 0, 492, 140}, 50);
    const float plain = f.check.Measure(label).needed.x;
    label.SetSpriteSet({MakeSprite("Art/diamond.svg", {128, 128})});
    EXPECT_NEAR(f.check.Measure(label, "200<sprite=0>").needed.x, plain + 50, 0.01f) << "a square sprite a line high";
}

} // namespace
} // namespace engine::test
