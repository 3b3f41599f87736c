#pragma once
// A scene, the frame clocks and a TweenManager installed as services, stepped like the frame
// loop steps them: frame k (from 0) starts at real time (k + 1) / 60 s, then the tween phase,
// then the deferred destroys. The engine's hub does not run a tween phase yet, so the tests
// drive the manager directly.

#include "engine/core/Scene.h"
#include "engine/core/Service.h"
#include "engine/time/FrameTime.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine::test {

class TweenTest : public ::testing::Test {
protected:
    static constexpr int kFramesPerSecond = 60;

    // One frame: clocks, tweens, destroys.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            BeginFrame();
            tweens.Update();
            scene.FlushDestroys();
        }
    }

    // Starts a frame without running its phases, for tests that act in the middle of one.
    void BeginFrame() {
        ++framesRun;
        time.BeginFrame(std::llround(static_cast<double>(framesRun) * 1e9 / kFramesPerSecond));
    }

    // Steps until the tween's OnComplete ran; the number of frames it took, or -1.
    int FramesUntilComplete(TweenHandle tween, int maxFrames = 600) {
        bool done = false;
        tween.OnComplete([&done] { done = true; });
        for (int frame = 1; frame <= maxFrames; ++frame) {
            Step();
            if (done) return frame;
        }
        return -1;
    }

    GameObject& MakeObject(std::string name = "Node", Vector3 position = {}) {
        GameObject& object = scene.CreateObject(std::move(name));
        object.GetTransform().SetLocalPosition(position);
        return object;
    }

    Scene scene;
    FrameTime time;
    TweenManager tweens;
    int64_t framesRun = 0;

private:
    ServiceScope<Scene> sceneScope_{scene};
    ServiceScope<FrameTime> timeScope_{time};
    ServiceScope<TweenManager> tweensScope_{tweens};
};

} // namespace engine::test
