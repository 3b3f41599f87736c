/*
 * Loads characters and weapons by asset name, through the item classes and through DataManager's
 * stored choice, and puts weapon models into a character's hands. A choice travels as an asset
 * name: setting it writes the name to the host's key-value store, and loading it reads the name
 * back and turns it into an item, or into the default when that fails. Tests build a fresh host,
 * so stored choices and unlock flags don't carry over between them, and several capture the log
 * because a refused asset is reported there.
 */
#include "game/progress/CharacterItem.h"
#include "game/progress/DataManager.h"
#include "game/progress/ModelInfo.h"
#include "game/progress/WeaponItem.h"

#include "engine/assets/ResourceRoots.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace game {
namespace {

// These two lists decide which items the load test covers; an item that is not named here is not
// checked.
const char* const kCharacters[] = {"default", "ninja", "robot", "punk"};
const char* const kWeapons[] = {"default", "stick", "blade", "hammer", "guitar"};

TEST(ItemsTest, AFreshInstallationWearsTheDefaultAssets) {
    engine::HeadlessHost host;
    engine::LogCapture log;
    CharacterItem character = DataManager::LoadCurrentCharacter();
    EXPECT_EQ(character.name, "default");
    EXPECT_EQ(character.id, "default");
    EXPECT_TRUE(character.character);
    ASSERT_TRUE(character.childIcon);
    EXPECT_EQ(character.childIcon->path, "Art/icon-player-default.svg");
    WeaponItem weapon = DataManager::LoadCurrentWeapon();
    EXPECT_EQ(weapon.name, "default");
    EXPECT_TRUE(weapon.rightModel && weapon.leftModel);
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    EXPECT_FALSE(host.GetEngine().Store()->HasKey(DataManager::CurrentCharacterKey)) << "reading stores nothing";
}

TEST(ItemsTest, EveryShippedItemLoadsWithAModelThatCarriesItsComponents) {
    engine::HeadlessHost host;
    for (const char* name : kCharacters) {
        SCOPED_TRACE(name);
        std::optional<CharacterItem> item = CharacterItem::Load(name);
        ASSERT_TRUE(item);
        EXPECT_GT(item->height, 0.0f);
        EXPECT_TRUE(item->icon && item->childIcon);
        engine::GameObject& model = item->character->Instantiate(host.GetScene());
        // Read straight after Instantiate with no frame stepped, so the hands must already be
        // found by then.
        ModelInfo* info = model.GetComponent<ModelInfo>();
        ASSERT_TRUE(info);
        EXPECT_TRUE(info->rightHand && info->leftHand) << "both hands found by name";
        EXPECT_EQ(item->pricePattern.type, PriceType::Coin);
    }
    for (const char* name : kWeapons) {
        SCOPED_TRACE(name);
        std::optional<WeaponItem> item = WeaponItem::Load(name);
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->icon);
        // A square icon of its own, drawn to read at slot size, not the tall art the hand holds.
        EXPECT_EQ(item->icon->size, (engine::Vector2{128, 128}));
        EXPECT_EQ(item->icon->path, std::string("Art/weapon-") + name + "-icon.svg");
        // The hands have separate models, and each copy must draw something: the search covers its
        // children because the sprite need not sit on the root.
        for (const engine::PrefabRef& hand : {item->rightModel, item->leftModel}) {
            ASSERT_TRUE(hand);
            engine::GameObject& copy = hand->Instantiate(host.GetScene());
            EXPECT_TRUE(copy.GetComponentInChildren<engine::SpriteRenderer>());
        }
    }
}

TEST(ItemsTest, StoringAChoiceKeepsTheAssetNameAndTheUnlockKeyUsesTheId) {
    engine::HeadlessHost host;
    engine::KeyValueStore& store = *host.GetEngine().Store();
    CharacterItem robot = *CharacterItem::Load("robot");
    robot.id = "robo-7"; // an id that differs from the asset name
    DataManager::SetCurrentCharacter(robot);
    // The asset name is stored, not the id: "robo-7" would name no asset to load at the next
    // start. The unlock key below uses the id instead, so the two may differ.
    EXPECT_EQ(store.GetString(DataManager::CurrentCharacterKey), "robot");
    EXPECT_EQ(DataManager::LoadCurrentCharacter().name, "robot");
    EXPECT_EQ(robot.UnlockKey(), "UnlockCharacterKey_robo-7");

    WeaponItem hammer = *WeaponItem::Load("hammer");
    DataManager::SetCurrentWeapon(hammer);
    EXPECT_EQ(store.GetString(DataManager::CurrentWeaponKey), "hammer");
    EXPECT_EQ(DataManager::LoadCurrentWeapon().id, "hammer");
    EXPECT_EQ(hammer.UnlockKey(), "UnlockWeaponKey_hammer");
}

TEST(ItemsTest, AStoredNameWithNoUsableAssetFallsBackToTheDefault) {
    // "dragon" has no asset, and a name that leaves its folder with ".." is treated the same way
    // instead of being followed.
    for (const char* stored : {"dragon", "../Weapon/default", ""}) {
        SCOPED_TRACE(stored);
        engine::HeadlessHost host;
        host.GetEngine().Store()->SetString(DataManager::CurrentCharacterKey, stored);
        host.GetEngine().Store()->SetString(DataManager::CurrentWeaponKey, stored);
        engine::LogCapture log;
        EXPECT_EQ(DataManager::LoadCurrentCharacter().name, "default");
        EXPECT_EQ(DataManager::LoadCurrentWeapon().name, "default");
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "progress: character"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "progress: weapon"));
        EXPECT_EQ(host.GetEngine().Store()->GetString(DataManager::CurrentCharacterKey), stored)
            << "the stored choice is left as it is";
    }
}

// The built-in resources plus a folder of the test's own assets.
class ExtraResources {
public:
    // The process id keeps test programs that run side by side out of each other's folders. scope_
    // has installed roots_ before this body runs, so the folder joins roots that are already in
    // use.
    ExtraResources()
        : folder_(std::filesystem::temp_directory_path() / ("beatroad-items-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_ / "Character");
        roots_.AddRoot(folder_);
    }
    ~ExtraResources() { std::filesystem::remove_all(folder_); }
    // The temporary stream closes at the end of the statement, so the file is complete when Write
    // returns. The parent folder must exist already; the constructor makes only Character.
    void Write(const std::string& path, const std::string& text) { std::ofstream(folder_ / path) << text; }

private:
    std::filesystem::path folder_;
    engine::ResourceRoots roots_ = engine::ResourceRoots::BuildDefault();
    // Declared last, so it is destroyed first and the roots are out of use before roots_ itself
    // goes.
    engine::ServiceScope<engine::ResourceRoots> scope_{roots_};
};

TEST(ItemsTest, AMalformedCharacterAssetIsRefusedAndTheDefaultWorn) {
    struct Case {
        const char* asset;
        const char* why;
    };
    // Each asset has one fault, so the reason in the log can only come from the check under test.
    // The two prices fail for different causes: an unknown type and a negative value.
    const Case cases[] = {
        {R"([1, 2])", "a character asset is a JSON object"},
        {R"({"character": "Models/hero-ninja"})", "\"id\" must be a non-empty text"},
        {R"({"id": "x"})", "\"character\" must name a model"},
        {R"({"id": "x", "character": "Models/none"})", "model \"Models/none\" did not load"},
        {R"({"id": "x", "character": "Models/hero-ninja", "height": "tall"})", "\"height\" must be a number"},
        {R"({"id": "x", "character": "Models/hero-ninja", "icon": 7})", "\"icon\" must be a resource path"},
        {R"({"id": "x", "character": "Models/hero-ninja", "pricePattern": {"type": "Gold", "value": 5}})",
         "\"pricePattern\""},
        {R"({"id": "x", "character": "Models/hero-ninja", "pricePattern": {"type": "Coin", "value": -5}})",
         "\"pricePattern\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset);
        engine::HeadlessHost host;
        // Declared after the host, so its roots are the ones in force while the assets load, and
        // they are removed before the host goes.
        ExtraResources extra;
        extra.Write("Character/broken.json", c.asset);
        host.GetEngine().Store()->SetString(DataManager::CurrentCharacterKey, "broken");
        engine::LogCapture log;
        EXPECT_FALSE(CharacterItem::Load("broken"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.why));
        EXPECT_EQ(DataManager::LoadCurrentCharacter().name, "default");
        // Two reports are expected: Load gives the reason as an error, and LoadCurrentCharacter
        // adds a warning that names the stored choice it gave up.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "progress: character \"broken\""));
    }
}

TEST(ItemsTest, UnlockFlagsReadTrueOnlyForOne) {
    engine::HeadlessHost host;
    engine::KeyValueStore& store = *host.GetEngine().Store();
    CharacterItem ninja = *CharacterItem::Load("ninja");
    WeaponItem blade = *WeaponItem::Load("blade");
    EXPECT_FALSE(ninja.IsUnlock()) << "absent reads as locked";
    // A stored number other than 1, here 2, must read as locked, so the flag is not a test for
    // nonzero.
    store.SetInt(ninja.UnlockKey(), 2);
    EXPECT_FALSE(ninja.IsUnlock());
    ninja.SetIsUnlock(true);
    EXPECT_EQ(store.GetInt(ninja.UnlockKey()), 1);
    EXPECT_TRUE(ninja.IsUnlock());
    blade.SetIsUnlock(true);
    EXPECT_TRUE(blade.IsUnlock());
    blade.SetIsUnlock(false);
    // The fallback of -1 tells a stored 0 from a missing key: locking again writes 0 and does not
    // delete the entry.
    EXPECT_EQ(store.GetInt(blade.UnlockKey(), -1), 0);
}

// Counts direct children, which works as a count of weapons because nothing else hangs under a
// hand.
int WeaponCopies(engine::GameObject& hand) { return hand.GetTransform().ChildCount(); }

TEST(ModelInfoTest, ChangingTheWeaponTwiceLeavesOneCopyInEachHand) {
    engine::HeadlessHost host;
    CharacterItem character = *CharacterItem::Load("default");
    engine::GameObject& model = character.character->Instantiate(host.GetScene());
    ModelInfo& info = *model.GetComponent<ModelInfo>();
    WeaponItem first = *WeaponItem::Load("stick");
    WeaponItem second = *WeaponItem::Load("guitar");

    info.ChangeWeapon(first.rightModel, first.leftModel, false);
    info.ChangeWeapon(second.rightModel, second.leftModel, false);
    // Checked before any Step: the stick must have left the hand already, or the count would be 2
    // and GetChild(0) below could return the old copy.
    ASSERT_EQ(WeaponCopies(*info.rightHand), 1);
    ASSERT_EQ(WeaponCopies(*info.leftHand), 1);
    EXPECT_EQ(info.rightHand->GetTransform().GetChild(0)->GetGameObject().Name(), "weapon-guitar-right");
    EXPECT_EQ(info.leftHand->GetTransform().GetChild(0)->GetGameObject().Name(), "weapon-guitar-left");
    host.Step();
    EXPECT_EQ(WeaponCopies(*info.rightHand), 1) << "the removed copies are destroyed, the new ones stay";
    // Leaving the hand is not enough; after a frame the old copy must be gone from the scene too.
    EXPECT_EQ(host.GetScene().FindObject("weapon-stick-right"), nullptr);

    info.ChangeWeapon(first.rightModel, first.leftModel, true);
    // The third argument, true, turns the copy around by a scale of -1 on all three axes.
    EXPECT_EQ(info.rightHand->GetTransform().GetChild(0)->LocalScale(), engine::Vector3::One() * -1.0f);
}

TEST(ModelInfoTest, ClearChildEmptiesTheTargetAtOnce) {
    engine::HeadlessHost host;
    engine::Scene& scene = host.GetScene();
    engine::GameObject& hand = scene.CreateObject("hand");
    for (int i = 0; i < 3; ++i) scene.CreateObject("copy", &hand.GetTransform());
    ModelInfo::ClearChild(hand);
    // The children are detached before any frame runs; the step below then lets their destruction
    // finish.
    EXPECT_EQ(hand.GetTransform().ChildCount(), 0);
    host.Step();
    // The one object left is the hand itself, so the three copies are gone and did not just move
    // elsewhere in the scene.
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

} // namespace
} // namespace game
