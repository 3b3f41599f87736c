/*
 * Checks that cover pictures are looked up by resource path and size, that a found picture is kept
 * and shared, and that a miss is not remembered.
 */
#include "game/catalogue/CoverPictures.h"

#include "DownloadFixture.h"

#include "engine/assets/ResourceRoots.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

constexpr const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)";

// The members depend on one another in this order: the folder must exist before the root that
// names it, and the root before the scope that registers it.
struct CoverFixture {
    ::test::TempDir dir;
    engine::ResourceRoots roots{{dir.Path()}};
    engine::ServiceScope<engine::ResourceRoots> scope{roots};
    CoverPictures covers;
};

TEST(CoverPicturesTest, APictureIsMadeOnceAndSharedByEveryCardShowingIt) {
    CoverFixture f;
    WriteText(f.dir / "Covers/one.svg", kSvg);
    const engine::SpriteRef first = f.covers.Find("Covers/one", {256, 256});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->path, "Covers/one");
    EXPECT_EQ(first->size, (engine::Vector2{256, 256}));
    // With the file gone, only a kept picture can answer the second call, and comparing references
    // shows it is the same one.
    fs::remove(f.dir / "Covers/one.svg");
    EXPECT_EQ(f.covers.Find("Covers/one", {256, 256}), first) << "kept: no second look at the files";
}

TEST(CoverPicturesTest, NoPictureIsNullAndIsFoundOnceItArrives) {
    CoverFixture f;
    EXPECT_EQ(f.covers.Find("", {256, 256}), nullptr);
    // This miss must not be cached, or the same path would stay null after the file is written.
    EXPECT_EQ(f.covers.Find("Covers/late", {256, 256}), nullptr);
    WriteText(f.dir / "Covers/late.svg", kSvg); // a downloaded song's cover, while the menu is open
    const engine::SpriteRef late = f.covers.Find("Covers/late", {256, 256});
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->path, "Covers/late");
}

} // namespace
} // namespace game::test
