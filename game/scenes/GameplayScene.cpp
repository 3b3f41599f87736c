#include "game/scenes/GameplayScene.h"

#include "game/catalogue/LevelManager.h"
#include "game/common/UIManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/RandomBackground.h"
#include "game/gameplay/StageLook.h"
#include "game/scenes/LevelUiBuilder.h"
#include "game/scenes/NoticePopupBuilder.h"
#include "game/scenes/StageBuilder.h"
#include "game/scenes/ToastBuilder.h"

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

#include <fmt/format.h>

namespace game {
namespace {

constexpr int kCountDownSounds = 4;

// The backdrop stands beyond the far end of the road (z 44) and comes nearer as the song plays;
// 80 world units wide, it fills the camera's view at either depth, its plain lower part below
// the road's horizon.
constexpr engine::Vector2 kBackdropRange{90, 60}; // world z at the start and at the end
constexpr float kBackdropWidth = 80;              // world units
constexpr float kBackdropHeight = -8;             // world y of its centre

void BuildBackdrop(engine::Scene& scene, GameManager& level, std::vector<std::string> pictures) {
    engine::GameObject& object = scene.CreateObject("Background");
    object.GetTransform().SetPosition({0, kBackdropHeight, kBackdropRange.x});
    RandomBackground& backdrop = object.AddComponent<RandomBackground>();
    object.AddComponent<engine::SpriteRenderer>().SetPixelsPerUnit(backdrop.pictureSize.x / kBackdropWidth);
    backdrop.texture = std::move(pictures);
    backdrop.range = kBackdropRange;
    backdrop.level = &level;
}

std::vector<engine::AudioClip> CountDownSounds() {
    std::vector<engine::AudioClip> sounds;
    // Tries begin0 to begin3. A sound that cannot be located is skipped, so the list may be
    // shorter than four and later sounds move up a place.
    for (int i = 0; i < kCountDownSounds; ++i)
        if (auto file = engine::Resources::Locate(fmt::format("Sounds/begin{}", i)))
            sounds.push_back(engine::AudioClip::LoadFile(*file).clip);
    return sounds;
}

} // namespace

void GameplayScene::Build(engine::Scene& scene) {
    // The level's look follows the mod its song was started from; the scene is built after
    // LevelManager took the song.
    LevelManager& levels = LevelManager::Instance();
    StageLook look = StageLook::ForLevel(levels.LevelModName());
    Stage stage = StageBuilder::Build(scene, look);
    LevelUi ui = LevelUiBuilder::Build(scene);
    UIManager& popups = scene.CreateObject("UIManager").AddComponent<UIManager>();
    popups.popupProperties = ui.popups;
    UiFactory factory(scene);
    popups.popupProperties.push_back(UIManager::PopupProperty::InScene(NoticePopupBuilder::Build(factory, *ui.canvas)));
    ToastBuilder::Build(factory);

    GameManager& level = scene.CreateObject("GameManager").AddComponent<GameManager>();
    level.character = stage.character;
    level.enemy = stage.enemy;
    level.road = stage.road;
    level.buc = stage.buc;
    level.prepareSr = stage.prepareSr;
    level.prepareSprite = stage.prepareSprite;
    level.textDrag = stage.textDrag;
    level.tutorialHints = ui.tutorialHints;
    level.loading = ui.loading;
    level.beginSound = CountDownSounds();
    level.opponentIcon = look.opponentIcon;
    if (std::optional<Song> song = Song::Load(DefaultSong)) level.song = std::make_shared<Song>(*song);
    BuildBackdrop(scene, level, std::move(look.backdrops));
}

} // namespace game
