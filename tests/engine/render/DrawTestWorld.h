// A scene, its frame loop, a headless renderer and the interface's event system, for
// tests that look at pixels or press controls. The screen is small so that drawing is
// quick; probes read pixels from the bottom-left, y up, as screen points count.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/EventSystem.h"

namespace testing_support {

class DrawTestWorld {
public:
    explicit DrawTestWorld(int width = 90, int height = 160) : engine(scene) {
        engine::Time::Reset();
        engine::Input::Clear();
        std::string error;
        renderer = engine::RenderModule::CreateHeadless(width, height, error);
        EXPECT_TRUE(renderer) << error;
        engine.AddModule(events);
        engine.AddModule(*renderer);
        scene.Load();
    }
    ~DrawTestWorld() { engine::Input::Clear(); }

    // A main camera at (0, 0, -10) clearing to `background`.
    engine::Camera& AddCamera(engine::Color background = engine::Color::Black()) {
        auto& o = scene.CreateObject("Main Camera");
        o.SetTag("MainCamera");
        o.transform().SetPosition({0, 0, -10});
        auto& c = o.AddComponent<engine::Camera>();
        c.SetBackgroundColor(background);
        return c;
    }

    void Step(int frames = 1) { engine.RunFrames(frames, engine::Engine::kHeadlessFrame); }

    // Draws the scene now and returns the screen.
    engine::Picture Shot() {
        renderer->Render(scene);
        return renderer->ReadPixels();
    }

    // One frame with the pointer pressed at a screen point, one with it released at another.
    void Press(engine::Vector2 at) { Pointer(at, true, true, false); }
    void Release(engine::Vector2 at) { Pointer(at, false, false, true); }
    void Click(engine::Vector2 at) {
        Press(at);
        Release(at);
    }
    void Pointer(engine::Vector2 at, bool pressed, bool held, bool released) {
        engine::InputFrame f;
        f.pointer = at;
        f.pointerPressed = pressed;
        f.pointerHeld = held;
        f.pointerReleased = released;
        engine::Input::SetFrame(f);
        Step();
        engine::InputFrame idle;
        idle.pointer = at;
        engine::Input::SetFrame(idle);
    }

    engine::Scene scene;
    engine::Engine engine;
    engine::EventSystem events;
    std::unique_ptr<engine::RenderModule> renderer;
};

// Channels within `tolerance` of each other (blending rounds differently per backend).
inline ::testing::AssertionResult Near(engine::Pixel actual, engine::Pixel expected, int tolerance = 3) {
    auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure()
               << "got (" << int{actual.r} << ", " << int{actual.g} << ", " << int{actual.b} << "), expected ("
               << int{expected.r} << ", " << int{expected.g} << ", " << int{expected.b} << ")";
    return ::testing::AssertionSuccess();
}

// A picture of one colour.
inline engine::Picture Solid(int w, int h, engine::Pixel p) { return engine::Picture(w, h, p); }

}  // namespace testing_support
