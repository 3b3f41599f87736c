/*
 * Builds the calibration popup: a beat light, a tap counter, a scale from early to late with one
 * mark per tap, a result line and the buttons. The popup component is made first, because the
 * scale takes its width from it and the later pieces are stored in its fields. Button clicks reach
 * the popup through a handle, and the whole tree is switched off before it is returned.
 */
#include "game/scenes/CalibrationBuilder.h"

#include "game/menu/CalibrationPopup.h"
#include "game/scenes/UiColors.h"
#include "game/scenes/UiFactory.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"

#include <string>

namespace game {
namespace {

// Shared by the bar, its centre line, the tap marks and the end labels, so that they move
// together.
constexpr float kScaleY = -90;

void BuildScale(UiFactory& ui, engine::GameObject& panel, CalibrationPopup& popup) {
    // Taken from the popup rather than fixed here, so the drawn bar has the same half width as the
    // popup's own value.
    const float half = popup.scaleHalfWidth;
    ui.Picture("Scale", panel, {0, kScaleY}, {2 * half, 8}, "", engine::Color(1, 1, 1, 0.5f));
    ui.Picture("OnTheBeat", panel, {0, kScaleY}, {8, 90}, "", kGold);
    // Under the ends of the scale, inside them: clear of the panel's frame.
    ui.Label("Early", panel, {-half + 100, kScaleY - 70}, {200, 50}, Tr("calibration.early"), 32, kSoft,
             engine::TextAlignment::MiddleLeft);
    // The label is 200 wide and centred 100 inside the end, so its outer edge meets the end of the
    // bar: with a half width of 400 it would span 200 to 400. The early label mirrors this.
    ui.Label("Late", panel, {half - 100, kScaleY - 70}, {200, 50}, Tr("calibration.late"), 32, kSoft,
             engine::TextAlignment::MiddleRight);
    for (int i = 0; i < CalibrationPopup::kTaps; ++i) {
        engine::GameObject& mark = ui.Picture("Tap" + std::to_string(i), panel, {0, kScaleY}, {10, 60}, "",
                                              engine::Color(0.4f, 0.85f, 1.0f, 0.85f))
                                       .GetGameObject();
        // Marks start hidden at the centre of the scale. They are stored in creation order, so
        // entry i of popup.marks is the object named "Tap" plus i.
        mark.SetActive(false);
        popup.marks.push_back(&mark);
    }
}

} // namespace

CalibrationPopup& CalibrationBuilder::Build(UiFactory& ui, engine::GameObject& canvas) {
    CalibrationPopup& popup = ui.PopupRoot<CalibrationPopup>(canvas, "Calibration", 0.7f);
    engine::GameObject& root = popup.GetGameObject();
    engine::GameObject& panel = ui.Panel("Panel", root, {0, 0}, {900, 1200}).GetGameObject();
    ui.Label("Title", panel, {0, 500}, {800, 100}, Tr("calibration.title"), 68, kGold);
    ui.Label("Hint", panel, {0, 410}, {820, 60}, Tr("calibration.hint"), 36, kSoft);
    ui.Picture("BeatRing", panel, {0, 230}, {200, 200}, "Art/dot.svg", engine::Color(1, 1, 1, 0.25f));
    // Has the same place and size as the dim ring made just before, so switching it on lights up
    // that ring.
    popup.beatLight = &ui.Picture("Beat", panel, {0, 230}, {200, 200}, "Art/dot.svg", kGold).GetGameObject();
    popup.beatLight->SetActive(false);
    popup.countLabel = &ui.Label("Count", panel, {0, 70}, {800, 70}, "", 46);
    BuildScale(ui, panel, popup);
    popup.resultLabel = &ui.Label("Result", panel, {0, -230}, {820, 90}, "", 64, kGold);
    // The listeners hold this handle instead of a plain pointer, so a click that arrives after the
    // popup is gone finds null and does nothing.
    engine::Handle<CalibrationPopup> self(popup);
    // Makes a click listener from a popup method. The inner lambda copies the handle and the
    // method pointer, so it stays valid after Build returns.
    auto on = [self](void (CalibrationPopup::*action)()) {
        return [self, action] {
            if (CalibrationPopup* live = self.Get()) (live->*action)();
        };
    };
    engine::Button& accept = ui.MakeButton("AcceptButton", panel, {-200, -370}, {340, 120}, Tr("calibration.accept"),
                                           "Art/button-green.svg");
    accept.onClick.AddListener(on(&CalibrationPopup::Accept));
    popup.acceptButton = &accept.GetGameObject();
    popup.clickSource = &root.AddComponent<engine::AudioSource>(engine::VoiceKind::Effects);
    ui.MakeButton("RetryButton", panel, {200, -370}, {340, 120}, Tr("calibration.again"))
        .onClick.AddListener(on(&CalibrationPopup::Retry));
    ui.MakeCancelButton("CalibrationCloseButton", panel, {0, -500}, {340, 110}, Tr("common.close"),
                        "Art/button-red.svg")
        .onClick.AddListener(on(&CalibrationPopup::Hide));
    root.SetActive(false);
    return popup;
}

} // namespace game
