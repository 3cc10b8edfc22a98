// floemark-sim's picture and pointer commands against a headless game host: `tap` goes
// through the same press path as a pointer and says why it cannot press, `screenshot`
// writes the frame as a PNG.
#include <gtest/gtest.h>

#include <ostream>

#include <SDL_image.h>

#include <filesystem>
#include <sstream>

#include "app/host/GameHost.h"
#include "app/sim/SimDriver.h"
#include "engine/platform/TempDir.h"
#include "engine/render/Camera.h"
#include "engine/ui/Ui.h"

namespace {

using namespace engine;

// Counts the presses of ButtonOk, the one button here with a callback. It is shared by all tests
// in this program, so the fixture sets it back to 0 for each.
int okClicks = 0;

// One control for each way a tap can end. ButtonLocked, ButtonHidden, Title and ButtonFaded are
// never moved and lie on top of each other, so a tap has to report what is wrong with the named
// control itself before it looks for something covering it.
void BuildScene(Scene& scene) {
    auto& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>();
    Canvas& canvas = Ui::CreateCanvas(scene, "Canvas", 0);
    Button& ok = Ui::CreateButton(canvas.transform(), "ButtonOk", "OK", {60, 20}, [] { ++okClicks; });
    Ui::Rect(ok).SetAnchoredPosition({0, 100});
    Button& locked = Ui::CreateButton(canvas.transform(), "ButtonLocked", "Locked", {60, 20});
    locked.SetInteractable(false);
    Button& covered = Ui::CreateButton(canvas.transform(), "ButtonCovered", "Covered", {60, 20});
    Ui::Rect(covered).SetAnchoredPosition({0, -100});
    Canvas& top = Ui::CreateCanvas(scene, "CanvasTop", 5);
    // The curtain is on the canvas with the higher order and is larger than ButtonCovered on every
    // side, 100 x 40 over 60 x 20. It is half transparent and still has to stop the pointer.
    Image& cover = Ui::CreateImage(top.transform(), "Curtain", {100, 40}, Color(0, 0, 0, 0.5f));
    Ui::Rect(cover).SetAnchoredPosition({0, -100});
    Button& gone = Ui::CreateButton(canvas.transform(), "ButtonHidden", "Hidden", {60, 20});
    gone.gameObject().SetActive(false);
    Ui::CreateText(canvas.transform(), "Title", "Title", 8, {60, 20});
    Button& faded = Ui::CreateButton(canvas.transform(), "ButtonFaded", "Faded", {60, 20});
    faded.gameObject().AddComponent<CanvasGroup>().SetAlpha(0);
    Button& off = Ui::CreateButton(canvas.transform(), "ButtonOff", "Off", {60, 20});
    Ui::Rect(off).SetAnchoredPosition({400, 0});
}

class SimCommands : public ::testing::Test {
protected:
    // The members are built in the order they are declared: the folder, the host that keeps its
    // data there, then the driver that works on the host. Reordering them would hand one of them
    // something not built yet.
    SimCommands() : host(Options(data)), driver(host) { okClicks = 0; }
    // Static because it is called while the host is still to be built.
    static floemark::HostOptions Options(const platform_test::TempDir& dir) {
        floemark::HostOptions o;
        o.headless = true;
        o.dataDir = dir.path().string();
        o.buildScene = BuildScene;
        return o;
    }
    // Empty when the command went through, otherwise the reason it did not. What the command
    // prints is dropped.
    std::optional<std::string> Run(const std::string& line) {
        std::ostringstream out;
        return driver.Execute(line, out);
    }
    platform_test::TempDir data;  // the device's profile folder
    floemark::GameHost host;
    floemark::SimDriver driver;
};

TEST_F(SimCommands, TapPressesAVisibleInteractableButton) {
    EXPECT_EQ(Run("frames 1"), std::nullopt);
    EXPECT_EQ(Run("tap ButtonOk"), std::nullopt);
    EXPECT_EQ(okClicks, 1);
    // A second press of the same button only counts if the first tap also released the pointer.
    EXPECT_EQ(Run("tap ButtonOk"), std::nullopt);
    EXPECT_EQ(okClicks, 2) << "the pointer was let go in between";
}

struct RefusalCase {
    const char* name;
    const char* command;
    const char* reason;
};

// Printed by its name in test listings.
std::ostream& operator<<(std::ostream& os, const RefusalCase& c) { return os << c.name; }

class TapRefusals : public SimCommands, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(TapRefusals, NamesTheReason) {
    auto why = Run(GetParam().command);
    // The reason is read on the next line, so a tap that went through must stop the test here.
    ASSERT_TRUE(why.has_value());
    EXPECT_EQ(*why, GetParam().reason);
    EXPECT_EQ(okClicks, 0);
}

// The first field becomes part of the test's name, so it has to be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(
    Cases, TapRefusals,
    ::testing::Values(RefusalCase{"Unknown", "tap Nothing", "no object named 'Nothing'"},
                      RefusalCase{"Covered", "tap ButtonCovered", "'ButtonCovered' is covered by 'Curtain'"},
                      RefusalCase{"Locked", "tap ButtonLocked", "'ButtonLocked' is not interactable"},
                      RefusalCase{"Hidden", "tap ButtonHidden", "'ButtonHidden' is not shown"},
                      RefusalCase{"Transparent", "tap ButtonFaded", "'ButtonFaded' is transparent"},
                      RefusalCase{"OffScreen", "tap ButtonOff", "'ButtonOff' is off the screen"},
                      RefusalCase{"NotAControl", "tap Title", "'Title' is not a button or other control"},
                      RefusalCase{"NoName", "tap", "tap needs the name of one object"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimCommands, ScreenshotWritesThePictureOfTheFrame) {
    const platform_test::TempDir dir;
    const std::string path = (dir / "screenshot.png").string();
    EXPECT_EQ(Run("screenshot " + path), std::nullopt);
    // The picture is read back with SDL_image, so a file that merely exists is not enough. The
    // loaded surface belongs to the test and is freed below.
    SDL_Surface* s = IMG_Load(path.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 540);
    EXPECT_EQ(s->h, 960);
    SDL_FreeSurface(s);
    // The ending is checked as part of the command's form, so the full message is compared. The
    // failed write after it is only searched for its beginning, as more may follow the path.
    EXPECT_EQ(Run("screenshot picture.bmp"), "screenshot needs one file name ending in .png");
    auto why = Run("screenshot /no/such/folder/x.png");
    ASSERT_TRUE(why.has_value());
    EXPECT_NE(why->find("cannot write '/no/such/folder/x.png'"), std::string::npos) << *why;
}

}  // namespace
