#include "game/scenes/GameplayScene.h"

#include "game/common/UIManager.h"
#include "game/gameplay/GameManager.h"
#include "game/scenes/LevelUiBuilder.h"
#include "game/scenes/NoticePopupBuilder.h"
#include "game/scenes/StageBuilder.h"

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"

#include <fmt/format.h>

namespace game {
namespace {

constexpr int kCountDownSounds = 4;

std::vector<engine::AudioClip> CountDownSounds() {
    std::vector<engine::AudioClip> sounds;
    for (int i = 0; i < kCountDownSounds; ++i)
        if (auto file = engine::Resources::Locate(fmt::format("Sounds/begin{}", i)))
            sounds.push_back(engine::AudioClip::LoadFile(*file).clip);
    return sounds;
}

} // namespace

void GameplayScene::Build(engine::Scene& scene) {
    Stage stage = StageBuilder::Build(scene);
    LevelUi ui = LevelUiBuilder::Build(scene);
    UIManager& popups = scene.CreateObject("UIManager").AddComponent<UIManager>();
    popups.popupProperties = ui.popups;
    UiFactory factory(scene);
    popups.popupProperties.push_back(UIManager::PopupProperty::InScene(NoticePopupBuilder::Build(factory, *ui.canvas)));

    GameManager& level = scene.CreateObject("GameManager").AddComponent<GameManager>();
    level.character = stage.character;
    level.enemy = stage.enemy;
    level.road = stage.road;
    level.buc = stage.buc;
    level.prepareSr = stage.prepareSr;
    level.prepareSprite = stage.prepareSprite;
    level.textDrag = stage.textDrag;
    level.beginSound = CountDownSounds();
    if (std::optional<Song> song = Song::Load(DefaultSong)) level.song = std::make_shared<Song>(*song);
}

} // namespace game
