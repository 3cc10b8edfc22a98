// The main screen's information panel and three window texts drawn headless in Russian
// and in Polish, at the phone's 540 x 960 pixels. The pictures (language-panel-ru.png,
// language-panel-pl.png) are kept for a person to look at in FLOEMARK_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/TempDir.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Ui.h"
#include "game/localisation/Language.h"
#include "game/localisation/LanguageTables.h"
#include "game/localisation/LanguageText.h"
#include "support/GameTestWorld.h"

namespace floemark {
namespace {

using testing_support::GameTestWorld;

std::unique_ptr<engine::RenderModule> Headless() {
    std::string error;
    auto r = engine::RenderModule::CreateHeadless(540, 960, error);
    EXPECT_TRUE(r) << error;
    return r;
}

// Pixels inside a screen rectangle (bottom-left origin) brighter than the panel's dark
// background: the ink of its letters.
int Ink(const engine::Picture& p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (p.GetPixel(x, y).g > 128) ++n;
    return n;
}

struct PanelPicture : ::testing::Test {
    // Before the scene: the textures it holds go while their renderer is still there.
    std::unique_ptr<engine::RenderModule> renderer = Headless();
    GameTestWorld w;
    engine::Text* panel = nullptr;

    void SetUp() override {
        ASSERT_TRUE(renderer);
        w.world.engine.AddModule(*renderer);
        engine::Scene& scene = w.world.scene;
        engine::Scene::BuildScope build(scene);
        auto& camera = scene.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.transform().SetPosition({0, 0, -10});
        camera.AddComponent<engine::Camera>().SetBackgroundColor(engine::Color::Bytes(12, 16, 40));

        auto& canvas = engine::Ui::CreateCanvas(scene, "CanvasPanelInfo", 0);
        auto& frame =
            engine::Ui::CreateImage(canvas.transform(), "Panel", {250, 200}, engine::Color::Bytes(30, 40, 80));
        auto& title = engine::Ui::CreateText(frame.transform(), "Title", "Information", 12, {240, 30});
        engine::Ui::Rect(title).SetAnchoredPosition({0, 80});
        title.gameObject().AddComponent<LanguageText>().value = "info_title";
        // A long text in DejaVu Sans, another in the pixel font.
        auto& body = engine::Ui::CreateText(frame.transform(), "Body", "", 8, {230, 60});
        body.SetFont(engine::Font::Sans());
        engine::Ui::Rect(body).SetAnchoredPosition({0, 35});
        body.gameObject().AddComponent<LanguageText>().value = "tutorial2_info";
        auto& farewell = engine::Ui::CreateText(frame.transform(), "Farewell", "", 8, {230, 60});
        engine::Ui::Rect(farewell).SetAnchoredPosition({0, -25});
        farewell.gameObject().AddComponent<LanguageText>().value = "tutorial0_info5";
        panel = &engine::Ui::CreateText(frame.transform(), "TextPanelInfo", "", 8, {240, 30});
        engine::Ui::Rect(*panel).SetAnchoredPosition({0, -80});
        w.manager->textPanelInfo = panel;
    }

    engine::Picture ShotIn(const char* code) {
        w.language->SetLang(code);
        w.Step();
        renderer->Render(w.world.scene);
        const auto file = platform_test::PictureFolder() / (std::string("language-panel-") + code + ".png");
        EXPECT_EQ(renderer->SavePng(file.string()), std::nullopt);
        return renderer->ReadPixels();
    }
};

TEST_F(PanelPicture, RussianAndPolishAreDrawnInTheirOwnLetters) {
    const engine::Picture ru = ShotIn("ru");
    EXPECT_EQ(panel->text(), *LanguageTables::Text("ru", "menu_selectmission"));
    const engine::Picture pl = ShotIn("pl");
    EXPECT_EQ(panel->text(), *LanguageTables::Text("pl", "menu_selectmission"));

    // The panel's line sits 80 units below the centre: 160 pixels at this scale.
    const int top = 480 - 160 + 20, bottom = 480 - 160 - 20;
    EXPECT_GT(Ink(ru, 20, bottom, 520, top), 200);
    EXPECT_GT(Ink(pl, 20, bottom, 520, top), 200);
    int differing = 0;
    for (int y = bottom; y < top; ++y)
        for (int x = 20; x < 520; ++x)
            if (ru.GetPixel(x, y).g != pl.GetPixel(x, y).g) ++differing;
    EXPECT_GT(differing, 200) << "the two languages draw different words";
}

}  // namespace
}  // namespace floemark
