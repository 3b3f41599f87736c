#pragma once
// The engine of one run: it owns the services every component reaches (clocks, input, the
// scene, scenes by name, routines, tweens, the pool, the store, ...), installs them for its
// lifetime, and runs frames in the one documented order (Engine.cpp, RunFrame). A host
// (desktop or headless) creates the engine, feeds input and real time, and calls RunFrame
// once per frame. Main thread only.

#include "engine/ads/AdScreen.h"
#include "engine/anim/AnimationWorld.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Service.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/particles/ParticleWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/pool/Pool.h"
#include "engine/render/RenderWorld.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/time/FrameTime.h"
#include "engine/time/MonotonicClock.h"
#include "engine/tween/TweenManager.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class AdNetworkSdk;
class Analytics;
class MediationSdk;
class Audio;
class Haptics;
class KeyValueStore;
class SystemLocale;
class UrlOpener;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    FrameTime& Time() { return time_; }
    engine::Input& GetInput() { return input_; }
    engine::Scene& GetScene() { return scene_; }
    SceneManager& Scenes() { return scenes_; }
    RoutineRunner& Routines() { return routines_; }
    engine::Pool& GetPool() { return pool_; }
    HttpClient& Http() { return http_; }
    TweenManager& Tweens() { return tweens_; }
    RenderWorld& Renders() { return renders_; }
    PhysicsWorld& Physics() { return physics_; }
    AnimationWorld& Animations() { return animations_; }
    ParticleWorld& Particles() { return particles_; }

    // The store is chosen by the host (SQLite on the desktop, in memory in tests).
    void SetStore(std::unique_ptr<KeyValueStore> store);
    KeyValueStore* Store() { return store_.get(); }
    // Audio is chosen by the host (SDL_mixer on the desktop, the null backend headless), before
    // any audio source exists.
    void SetAudio(std::unique_ptr<Audio> audio);
    Audio* GetAudio() { return audio_.get(); }
    // Platform services, chosen by the host like the store.
    void SetAnalytics(std::unique_ptr<Analytics> analytics);
    void SetHaptics(std::unique_ptr<Haptics> haptics);
    void SetUrlOpener(std::unique_ptr<UrlOpener> opener);
    void SetSystemLocale(std::unique_ptr<SystemLocale> locale);
    // The ad SDKs, chosen by the host (the simulated networks on the desktop); none by default,
    // and then the game shows no ads. Their full-screen ads go to Ads().
    void SetMediationSdk(std::unique_ptr<MediationSdk> sdk);
    void SetAdNetworkSdk(std::unique_ptr<AdNetworkSdk> sdk);
    AdScreen& Ads() { return adScreen_; }

    // One frame whose real time is `realNow` (host clock, nanoseconds since start).
    void RunFrame(Nanos realNow);

    // App notifications from the host.
    void SetApplicationPaused(bool paused);
    // The app is about to quit: quit listeners run, then OnApplicationQuit of every component.
    void Quit();
    void AddQuitListener(std::function<void()> listener) { quitListeners_.push_back(std::move(listener)); }

private:
    FrameTime time_;
    engine::Input input_;
    engine::Scene scene_;
    SceneManager scenes_{scene_};
    RoutineRunner routines_;
    engine::Pool pool_;
    // Transfer deadlines run on real elapsed time, not on the frames' clock: a headless host
    // steps simulated time far faster than a server sends.
    MonotonicClock transferClock_;
    HttpClient http_{transferClock_};
    TweenManager tweens_;
    RenderWorld renders_;
    PhysicsWorld physics_;
    AnimationWorld animations_;
    ParticleWorld particles_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<ServiceScope<KeyValueStore>> storeScope_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<ServiceScope<Audio>> audioScope_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<ServiceScope<Analytics>> analyticsScope_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<ServiceScope<Haptics>> hapticsScope_;
    std::unique_ptr<UrlOpener> urlOpener_;
    std::unique_ptr<ServiceScope<UrlOpener>> urlOpenerScope_;
    std::unique_ptr<SystemLocale> locale_;
    std::unique_ptr<ServiceScope<SystemLocale>> localeScope_;

    ServiceScope<Engine> engineScope_{*this};
    ServiceScope<FrameTime> timeScope_{time_};
    ServiceScope<engine::Input> inputScope_{input_};
    ServiceScope<engine::Scene> sceneScope_{scene_};
    ServiceScope<SceneManager> scenesScope_{scenes_};
    ServiceScope<RoutineRunner> routinesScope_{routines_};
    ServiceScope<engine::Pool> poolScope_{pool_};
    ServiceScope<HttpClient> httpScope_{http_};
    ServiceScope<TweenManager> tweensScope_{tweens_};
    ServiceScope<RenderWorld> rendersScope_{renders_};
    ServiceScope<PhysicsWorld> physicsScope_{physics_};
    ServiceScope<AnimationWorld> animationsScope_{animations_};
    ServiceScope<ParticleWorld> particlesScope_{particles_};

    AdScreen adScreen_;
    std::unique_ptr<MediationSdk> mediation_;
    std::unique_ptr<ServiceScope<MediationSdk>> mediationScope_;
    std::unique_ptr<AdNetworkSdk> adNetwork_;
    std::unique_ptr<ServiceScope<AdNetworkSdk>> adNetworkScope_;
    ServiceScope<AdScreen> adScreenScope_{adScreen_};

    void SuspendForAd(bool suspended);

    std::vector<std::function<void()>> quitListeners_;
    bool paused_ = false;
    bool quitting_ = false;
};

inline Engine& CurrentEngine() { return Service<Engine>::Get(); }

} // namespace engine
