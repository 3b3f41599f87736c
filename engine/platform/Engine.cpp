#include "engine/platform/Engine.h"

#include "engine/ads/AdNetworkSdk.h"
#include "engine/ads/MediationSdk.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/SystemLocale.h"
#include "engine/platform/UrlOpener.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

Engine::Engine() = default;

Engine::~Engine() {
    // Objects go first, while every service they may call in OnDestroy is still installed.
    scene_.DestroyAll();
}

namespace {

// Replaces an owned service and its installation.
template <typename T>
void Install(std::unique_ptr<T> service, std::unique_ptr<T>& owned, std::unique_ptr<ServiceScope<T>>& scope) {
    scope.reset();
    owned = std::move(service);
    if (owned) scope = std::make_unique<ServiceScope<T>>(*owned);
}

} // namespace

void Engine::SetStore(std::unique_ptr<KeyValueStore> store) { Install(std::move(store), store_, storeScope_); }
void Engine::SetAudio(std::unique_ptr<Audio> audio) { Install(std::move(audio), audio_, audioScope_); }
void Engine::SetAnalytics(std::unique_ptr<Analytics> analytics) {
    Install(std::move(analytics), analytics_, analyticsScope_);
}
void Engine::SetHaptics(std::unique_ptr<Haptics> haptics) { Install(std::move(haptics), haptics_, hapticsScope_); }
void Engine::SetUrlOpener(std::unique_ptr<UrlOpener> opener) {
    Install(std::move(opener), urlOpener_, urlOpenerScope_);
}
void Engine::SetSystemLocale(std::unique_ptr<SystemLocale> locale) {
    Install(std::move(locale), locale_, localeScope_);
}
void Engine::SetMediationSdk(std::unique_ptr<MediationSdk> sdk) {
    Install(std::move(sdk), mediation_, mediationScope_);
}
void Engine::SetAdNetworkSdk(std::unique_ptr<AdNetworkSdk> sdk) {
    Install(std::move(sdk), adNetwork_, adNetworkScope_);
}

// The frame, in this order and nowhere else decided:
//  1. input: events queued by the host since the last frame are applied;
//  2. clocks: real time moves to realNow, app time with it unless an ad suspends the app, game
//     time by app time × the time scale; the ad screen (on real time): a full-screen ad asked
//     for last frame goes on screen (the app is paused, app and game time frozen from the next
//     frame, audio paused, input withheld from here on), one that ended leaves it (the
//     app resumes, then the ad network reports the end); the ad SDKs raise their events;
//     the audio sources' music clocks follow their playback;
//     downloads move what the network has ready (their callbacks run in routines);
//  3. start phase: Start of components enabled since the last start phase;
//  4. Update of every enabled component on an active object;
//  5. waiting routines whose wait is over are resumed;
//  6. tweens step: game-time ones by the game delta, unscaled ones by the real delta;
//  7. animators and skeletal players pose their models, particles move (game time);
//  8. trigger contacts: new overlaps of sensors raise OnTriggerEnter on both sides;
//  9. end-of-frame routines; destroys queued during the frame; a scene load asked for
//     during the frame (old objects destroyed, unload listeners, new scene built).
// The host renders after RunFrame returns.
void Engine::RunFrame(Nanos realNow) {
    input_.BeginFrame();
    time_.BeginFrame(realNow);
    adScreen_.BeginFrame(time_.RealClock(), input_, [this](bool suspended) { SuspendForAd(suspended); });
    if (mediation_) mediation_->Update(time_.RealClock());
    if (adNetwork_) adNetwork_->Update(time_.RealClock());
    if (audio_) audio_->Update(time_.RealClock());
    http_.Poll();
    scene_.RunStarts();
    scene_.RunUpdates();
    routines_.Update();
    tweens_.Update();
    animations_.Update();
    particles_.Update();
    physics_.Step();
    routines_.RunEndOfFrame();
    scene_.FlushDestroys();
    scenes_.ProcessPendingLoad();
}

// A full-screen ad covers the app the way a phone's ad activity does: the app is paused and
// resumed around it.
void Engine::SuspendForAd(bool suspended) {
    time_.SetSuspended(suspended);
    if (audio_) audio_->SetSuspended(suspended);
    SetApplicationPaused(suspended);
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    scene_.BroadcastApplicationPause(paused);
}

void Engine::Quit() {
    if (quitting_) return;
    quitting_ = true;
    for (auto& listener : quitListeners_) listener();
    scene_.BroadcastApplicationQuit();
}

} // namespace engine
