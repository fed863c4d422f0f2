// Keyboard and gamepad navigation: the key table, focus order and direction over what a tap could reach, Submit
// pressing, the board taking the keys while nothing is focused, the focus ring, and a virtual gamepad's buttons.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/platform/DesktopInput.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/Texture.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridAdapter.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/KeyNavigator.h"
#include "engine/ui/UiLayout.h"

using namespace engine;

namespace {

// Builds small canvases inside a Harness, feeds navigation keys through Input one frame at a time
// and checks where KeyNavigator's focus goes and which buttons count a click. What can be focused
// follows from what a tap would hit, so sorting order, covers and the interactable flag all
// matter. Focus and the default key target are static state shared between tests, and the fixture
// clears both. The DesktopInput tests cover the step before that, from SDL key codes and
// controller events to navigation keys.
Object* MakeCanvas(int order) {
    Object* c = Object::CreateUI("Canvas" + std::to_string(order));
    c->AddComponent<Canvas>()->sortingOrder = order;
    c->AddComponent<CanvasScaler>();
    return c;
}

// Positions are offsets from the canvas centre. A null clicks makes a button that counts nothing;
// otherwise the listener keeps the pointer, so the counter must outlive any press.
Object* MakeButton(const char* name, Object* parent, Vec2 pos, int* clicks) {
    Object* o = Object::CreateUI(name, parent);
    o->rect->anchoredPosition = pos;
    o->rect->sizeDelta = {200, 100};
    o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
    return o;
}

// Three buttons in a row and one under the middle one, on a 1080 x 1920 screen at the reference scale.
struct Panel {
    Object *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    int clicks[4] = {0, 0, 0, 0};
    // Call it once, from inside Harness::Build. The listeners hold the addresses of clicks, so the
    // Panel must not be copied or moved afterwards. The index follows the letters: clicks[3]
    // belongs to D.
    void Build() {
        Object::Create("EventSystem")->AddComponent<EventSystem>();
        Object* canvas = MakeCanvas(0);
        a = MakeButton("A", canvas, {-300, 300}, &clicks[0]);
        b = MakeButton("B", canvas, {0, 300}, &clicks[1]);
        c = MakeButton("C", canvas, {300, 300}, &clicks[2]);
        d = MakeButton("D", canvas, {0, -300}, &clicks[3]);
    }
};

// Stands for the game board as default target. A test flips wants to make it take or refuse the
// keys; it is a local of the test, so TearDown has to unregister it.
class BoardStandIn : public IKeyTarget {
public:
    bool wants = true;
    bool WantsKeys() const override { return wants; }
};

// Input only records the key; the frame is what lets the navigator act on it, so the focus can be
// checked right after the call.
void Key(Harness& h, NavKey k) {
    Input::Nav(k);
    h.Frames(1);
}

// The returned pointer belongs to the focused object's name and is good only while that object
// lives.
const char* FocusName() {
    Object* f = KeyNavigator::Focused();
    return f ? f->name.c_str() : "none";
}

class KeyNavigation : public ::testing::Test {
protected:
    // Both are static and would carry into the next test, where the focused object and the target
    // no longer exist.
    void TearDown() override {
        KeyNavigator::ClearFocus();
        KeyNavigator::SetDefaultTarget(nullptr);
    }
};

}  // namespace

// A modifier can change the meaning of a key: Shift turns Tab from Next to Previous, and Alt turns
// Return from Submit to the fullscreen switch, so that chord must not press a button as well.
// nullopt means the key does not navigate.
TEST(DesktopInput, KeysAndButtonsMapToNavigationAsTheHelpSays) {
    const struct {
        int key, mods;
        std::optional<NavKey> nav;
        bool fullscreen;
    } keys[] = {
        {SDLK_UP, 0, NavKey::Up, false},           {SDLK_DOWN, 0, NavKey::Down, false},
        {SDLK_LEFT, 0, NavKey::Left, false},       {SDLK_RIGHT, 0, NavKey::Right, false},
        {SDLK_TAB, 0, NavKey::Next, false},        {SDLK_TAB, KMOD_LSHIFT, NavKey::Previous, false},
        {SDLK_SPACE, 0, NavKey::Submit, false},    {SDLK_RETURN, 0, NavKey::Submit, false},
        {SDLK_KP_ENTER, 0, NavKey::Submit, false}, {SDLK_RETURN, KMOD_LALT, std::nullopt, true},
        {SDLK_F11, 0, std::nullopt, true},         {SDLK_ESCAPE, 0, std::nullopt, false},
        {SDLK_a, 0, std::nullopt, false},
    };
    for (const auto& k : keys) {
        EXPECT_EQ(DesktopInput::NavKeyFor(k.key, k.mods), k.nav) << SDL_GetKeyName(k.key) << " mods " << k.mods;
        EXPECT_EQ(DesktopInput::IsFullscreenKey(k.key, k.mods), k.fullscreen) << SDL_GetKeyName(k.key);
    }
    EXPECT_EQ(DesktopInput::NavKeyForButton(SDL_CONTROLLER_BUTTON_DPAD_UP), NavKey::Up);
    EXPECT_EQ(DesktopInput::NavKeyForButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), NavKey::Left);
    EXPECT_EQ(DesktopInput::NavKeyForButton(SDL_CONTROLLER_BUTTON_A), NavKey::Submit);
    EXPECT_EQ(DesktopInput::NavKeyForButton(SDL_CONTROLLER_BUTTON_B), std::nullopt) << "B is the back key";
}

TEST_F(KeyNavigation, TabGoesInReadingOrderRoundTheButtonsAndEnterPresses) {
    Harness h({.screen = {1080, 1920}});
    Panel p;
    h.Build([&p](Scene&) { p.Build(); });
    h.Frames(1);
    EXPECT_STREQ(FocusName(), "none");
    // Reading order is top row first, left to right: A, B and C share y 300, D lies at y -300. The
    // fifth press wraps from D to A.
    const char* order[] = {"A", "B", "C", "D", "A"};
    for (const char* name : order) {
        Key(h, NavKey::Next);
        EXPECT_STREQ(FocusName(), name);
    }
    Key(h, NavKey::Previous);
    EXPECT_STREQ(FocusName(), "D") << "Shift+Tab from the first goes round to the last";
    Key(h, NavKey::Submit);
    EXPECT_EQ(p.clicks[3], 1);
    EXPECT_EQ(p.clicks[0] + p.clicks[1] + p.clicks[2], 0);
}

TEST_F(KeyNavigation, ArrowsGoToTheNearestButtonThatWay) {
    Harness h({.screen = {1080, 1920}});
    Panel p;
    h.Build([&p](Scene&) { p.Build(); });
    Key(h, NavKey::Down);
    EXPECT_STREQ(FocusName(), "A") << "the first arrow focuses the first button";
    // From A at (-300, 300), Right takes B, the nearest on that side, not C. Down from B then
    // reaches D, 600 units straight below.
    Key(h, NavKey::Right);
    EXPECT_STREQ(FocusName(), "B");
    Key(h, NavKey::Down);
    EXPECT_STREQ(FocusName(), "D");
    Key(h, NavKey::Down);
    EXPECT_STREQ(FocusName(), "D") << "nothing below: the focus stays";
    Key(h, NavKey::Up);
    EXPECT_STREQ(FocusName(), "B") << "straight up beats the nearer corners";
    Key(h, NavKey::Right);
    // The second Right starts from C, the end of the row, and leaves the focus there: arrows do
    // not wrap, unlike Tab.
    Key(h, NavKey::Right);
    EXPECT_STREQ(FocusName(), "C");
}

TEST_F(KeyNavigation, CoveredAndDisabledButtonsCannotBeReached) {
    Harness h({.screen = {1080, 1920}});
    Panel p;
    Object* cover2 = nullptr;
    h.Build([&p, &cover2](Scene&) {
        p.Build();
        // Canvas 6 sorts above the panel, and its image lies over D with 20 units to spare on each
        // side. It starts inactive, so D is reachable until the test switches it on.
        Object* top2 = MakeCanvas(6);
        cover2 = Object::CreateUI("Cover2", top2);
        cover2->rect->anchoredPosition = {0, -300};
        cover2->rect->sizeDelta = {240, 140};
        cover2->AddComponent<Image>();
        cover2->SetActive(false);
        // A popup's panel over B, on a canvas above.
        Object* top = MakeCanvas(5);
        Object* cover = Object::CreateUI("Cover", top);
        cover->rect->anchoredPosition = {0, 300};
        cover->rect->sizeDelta = {240, 140};
        cover->AddComponent<Image>();
        // C is ruled out by its flag and B by the cover, which needs no button of its own to
        // block: an image that takes hits is enough.
        p.c->GetComponent<Button>()->interactable = false;
    });
    h.Frames(1);
    std::vector<std::string> names;
    for (Object* o : KeyNavigator::Reachable()) names.push_back(o->name);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "D"}));
    // With B and C skipped, the first Next focuses A and the second D.
    Key(h, NavKey::Next);
    Key(h, NavKey::Next);
    EXPECT_STREQ(FocusName(), "D");
    // The focused button becomes covered: the focus lets go rather than press something hidden.
    cover2->SetActive(true);
    // No frame runs between showing the cover and this key, so the check that the focus is still
    // reachable has to happen when the key is handled.
    Key(h, NavKey::Submit);
    EXPECT_EQ(p.clicks[3], 0);
    EXPECT_STREQ(FocusName(), "none");
}

TEST_F(KeyNavigation, WithNothingFocusedTheBoardTakesTheArrowsAndTabCyclesBackToIt) {
    Harness h({.screen = {1080, 1920}});
    Panel p;
    BoardStandIn board;
    h.Build([&p](Scene&) { p.Build(); });
    // With a target that wants keys, having no focus is a state of its own: the board has them.
    KeyNavigator::SetDefaultTarget(&board);
    Key(h, NavKey::Right);
    Key(h, NavKey::Submit);
    EXPECT_STREQ(FocusName(), "none") << "the arrows and Submit were the board's";
    EXPECT_TRUE(KeyNavigator::DefaultTargetHasKeys());
    // The board is one more stop in the Tab cycle, shown as "none" between D and A.
    for (const char* name : {"A", "B", "C", "D", "none", "A"}) {
        Key(h, NavKey::Next);
        EXPECT_STREQ(FocusName(), name);
    }
    EXPECT_FALSE(KeyNavigator::DefaultTargetHasKeys());
    Key(h, NavKey::Previous);
    EXPECT_STREQ(FocusName(), "none") << "Shift+Tab before the first button is the board";
    board.wants = false;  // the board is busy (a clear, a popup): the arrows go to the buttons
    Key(h, NavKey::Right);
    EXPECT_STREQ(FocusName(), "A");
    // Submit was sent once, while the board had the keys, so no button may have counted it.
    EXPECT_EQ(p.clicks[0] + p.clicks[1] + p.clicks[2] + p.clicks[3], 0);
}

TEST_F(KeyNavigation, TheFocusedButtonHasARingOfTheFocusColour) {
    Harness h({.screen = {1080, 1920}, .softwareRenderer = true});
    Panel p;
    h.Build([&p](Scene&) { p.Build(); });
    // Button B spans x 440..640, y 1160..1260 on the screen (y up); the ring is 6 px wide outside it.
    auto pixel = [&](float x, float y) {
        auto t = Screenshot::Capture({x, y, 1, 1});
        EXPECT_TRUE(t);
        std::vector<uint8_t> rgb = t ? t->pixels() : std::vector<uint8_t>(3, 0);
        return std::array<int, 3>{rgb[0], rgb[1], rgb[2]};
    };
    h.Frames(1);
    // Sampled before anything is focused. x 437 lies 3 px left of B's edge at 440, within the
    // ring's 434..440, while 425 is 15 px out and must keep this colour.
    const std::array<int, 3> before = pixel(437, 1210);
    Key(h, NavKey::Next);
    Key(h, NavKey::Next);
    ASSERT_STREQ(FocusName(), "B");
    const std::array<int, 3> ring = pixel(437, 1210);
    EXPECT_EQ(ring, (std::array<int, 3>{255, 199, 56}));
    EXPECT_NE(ring, before);
    EXPECT_EQ(pixel(425, 1210), before) << "the ring is 6 px wide";
}

// A list of 20 rows with 3 in view and a button under it: Down walks the rows, turns the list at its bottom edge to
// reach the hidden ones, and leaves the list for the button only once the list's end shows.
TEST_F(KeyNavigation, DownWalksAListTurningItAndLeavesItAtItsEnd) {
    Harness h({.screen = {1080, 1920}});
    GridAdapter* grid = nullptr;
    ScrollRect* scroll = nullptr;
    Object* below = nullptr;
    h.Build([&](Scene&) {
        Object::Create("EventSystem")->AddComponent<EventSystem>();
        Object* canvas = MakeCanvas(0);
        Object* view = Object::CreateUI("View", canvas);
        view->rect->sizeDelta = {600, 300};
        view->AddComponent<Image>();
        scroll = view->AddComponent<ScrollRect>();
        // The same as the row height of 100.
        scroll->scrollSensitivity = 100;
        view->AddComponent<RectMask2D>();
        Object* content = Object::CreateUI("Content", view);
        scroll->content = content;
        grid = view->AddComponent<GridAdapter>();
        grid->cellSize = {600, 100};
        // Rows share one name and count no clicks, which is why the test tells them apart by
        // position.
        grid->createCell = [](Object* parent) { return MakeButton("Row", parent, {}, nullptr); };
        grid->SetItemCount(20);
        below = MakeButton("Below", canvas, {0, -400}, nullptr);
    });
    h.Frames(1);
    // Measured from the content's top, so turning the list does not change a row's number. The
    // first row's centre is 50 below it: 0.5 - 0.5 = 0; the last is 1950 below: 19.5 - 0.5 = 19.
    // Gives -1 when nothing or the lower button is focused.
    auto focusedRow = [&]() {
        // The focused row's place in the list: how far below the content's top its centre is, in 100-unit rows.
        Object* f = KeyNavigator::Focused();
        if (!f || f == below) return -1;
        const float top = UiLayout::ScreenRect(scroll->content).yMax();
        return static_cast<int>(std::lround((top - UiLayout::ScreenRect(f).center().y) / 100.f - 0.5f));
    };
    Key(h, NavKey::Down);
    ASSERT_NE(KeyNavigator::Focused(), nullptr);
    EXPECT_EQ(focusedRow(), 0) << "the first reachable: the top row";
    int presses = 0;
    // The limit of 100 makes a focus that gets stuck fail the checks below instead of looping for
    // good.
    while (KeyNavigator::Focused() != below && presses < 100) {
        Key(h, NavKey::Down);
        ++presses;
    }
    EXPECT_EQ(KeyNavigator::Focused(), below) << "the list's end reached, then the button under it";
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.f, 1e-3f) << "turned all the way down";
    // 19 rows to walk; each row below the third needs a turn first and then a step.
    EXPECT_GE(presses, 19 + 1);
    // At most 19 steps, 17 turns for the rows beyond the first three, and one press to leave: 37.
    EXPECT_LE(presses, 19 + 17 + 1);
    Key(h, NavKey::Up);
    EXPECT_EQ(focusedRow(), 19) << "back up into the list at its last row";
}

// A gamepad as SDL reports it, through its virtual joystick: plugged in, d-pad and A, then B as the back key.
TEST(DesktopInput, AVirtualGamepadDrivesTheNavigationKeysAndTheBackKey) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Drops input left by earlier tests, which the checks for "no key down" would otherwise pick
    // up.
    Input::Reset();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    // Gives a device index, negative on failure; the same index is used to open, query and detach
    // the pad.
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joy = SDL_JoystickOpen(index);
    ASSERT_NE(joy, nullptr) << SDL_GetError();

    // One input frame: SDL gathers the pad's state into events, Handle turns them into keys, and
    // BeginFrame then makes them this frame's presses. The events must be handled before
    // BeginFrame for the checks after pump() to see them.
    auto pump = [] {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) DesktopInput::Handle(e, false, nullptr);
        Input::BeginFrame();
    };
    auto press = [&](SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(joy, b, 1);
        pump();
        // The release is set but not pumped, so the press is still current when the test checks
        // it; the next pump delivers the release.
        SDL_JoystickSetVirtualButton(joy, b, 0);
    };
    pump();  // the device-added event opens it as a game controller
    ASSERT_TRUE(SDL_IsGameController(index));

    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_TRUE(Input::NavDown(NavKey::Right));
    EXPECT_FALSE(Input::NavDown(NavKey::Left));
    pump();
    EXPECT_FALSE(Input::AnyNavDown()) << "a press counts once";
    press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_TRUE(Input::NavDown(NavKey::Up));
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(Input::NavDown(NavKey::Submit));
    EXPECT_FALSE(Input::BackKeyDown());
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(Input::BackKeyDown());
    // B is the back key alone and must not also arrive as a navigation key.
    EXPECT_FALSE(Input::AnyNavDown());

    SDL_JoystickClose(joy);
    SDL_JoystickDetachVirtual(index);
    // Delivers the removal event while the controller subsystem still runs; it has to come after
    // the detach and before the shutdown below.
    pump();
    DesktopInput::StopControllers();
    Input::Reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}
