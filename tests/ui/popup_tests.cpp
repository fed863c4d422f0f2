// The popup stack, the back key and the confirmation popup, driven through the back key and taps.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "EngineFixture.h"
#include "audio/SoundMgr.h"
#include "data/DataMgr.h"
#include "data/LocalTable.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/BackKeyLockerCtrl.h"
#include "ui/CloseBtnCtrl.h"
#include "ui/ConfirmPopupCtrl.h"
#include "ui/PopupMgr.h"
#include "ui/PressCtrl.h"

using namespace engine;

namespace {

// What a scene controller does once a frame: hand the back key to the popup stack.
struct BackKeyPoller : Component {
    // The stack sees a back key only when this runs, once a frame, which is why the tests let a
    // frame pass after Back() before they look at the result.
    void Update() override { PopupMgr::PollBackKey(); }
};

Object* Ui(const char* name, Object* parent, Vec2 size, Vec2 pos = {}) {
    Object* o = Object::CreateUI(name, parent);
    o->rect->sizeDelta = size;
    o->rect->anchoredPosition = pos;
    return o;
}

// Fills in the caller's label pointer as well as returning the button, so MakePopup can pass the
// address of a popup field and have the button and its text wired in one call. label must not be
// null.
Button* MakeButton(const char* name, Object* parent, Vec2 pos, Text** label) {
    Object* o = Ui(name, parent, {300, 120}, pos);
    o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    Object* t = Ui("Text", o, {300, 120});
    *label = t->AddComponent<Text>();
    return b;
}

// Builds the popup by hand and sets the controller's fields that a scene would normally supply.
// Show expects the whole set, so a field added to ConfirmPopupCtrl may need wiring here too.
ConfirmPopupCtrl* MakePopup(const char* name, Object* canvas) {
    Object* root = Ui(name, canvas, {1080, 1920});
    auto* popup = root->AddComponent<ConfirmPopupCtrl>();
    Object* dark = Ui("dark", root, {1080, 1920});
    popup->darkPanel = dark->AddComponent<Image>();
    // This alpha is what the fade test measures against: the panel must end at 0.6, not at 1.
    popup->darkPanel->color = Color(0, 0, 0, 0.6f);
    Object* frame = Ui("frame", root, {900, 600});
    popup->frameRt = frame;
    popup->text = Ui("text", frame, {800, 300})->AddComponent<Text>();
    // The tests rely on these positions. Cancel stays at x -200 in two-button mode and moves to 0
    // when it is the only button.
    popup->confirmBtn = MakeButton("confirm", frame, {200, -200}, &popup->confirmText);
    popup->cancelBtn = MakeButton("cancel", frame, {-200, -200}, &popup->cancelText);
    // This component puts cancel among the buttons the back key can press, so the back key closes
    // the popup without confirming.
    popup->cancelBtn->gameObject()->AddComponent<CloseBtnCtrl>();
    // The two label colours differ on purpose: the single-button test can then tell that cancel
    // took over confirm's colour.
    popup->confirmText->color = Color(0, 0.47f, 1, 1);
    popup->cancelText->color = Color(0.5f, 0.5f, 0.5f, 1);
    Object* locker = Ui("locker", root, {1, 1});
    locker->AddComponent<BackKeyLockerCtrl>();
    // The locker starts inactive. While a popup is coming in the back key is locked, and the first
    // test checks both the lock and its end.
    locker->SetActive(false);
    popup->backkeyLocker = locker;
    // The popup starts hidden. ActiveSelf of this root is how the tests tell a shown popup from
    // one that has finished sliding out.
    root->SetActive(false);
    return popup;
}

// Plain pointers into the scene that SetUp builds. Nothing here owns or deletes them, so they must
// not be used once TearDown has reset the harness.
struct Scene1 {
    ConfirmPopupCtrl* a = nullptr;
    ConfirmPopupCtrl* b = nullptr;
    DataMgr* data = nullptr;
};

class PopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        // The folders are redirected before the preferences are reloaded and before the managers
        // exist, so the test works on its own folder and not on data left by an earlier one.
        Paths::SetPersistentDataPath(dir.path());
        Paths::SetTemporaryCachePath(dir.path() + "/cache");
        Prefs::Reload();
        harness = std::make_unique<Harness>();
        harness->Build([this](Scene&) {
            Object* dm = Object::Create("DataMgr");
            s.data = dm->AddComponent<DataMgr>();
            // The exit question belongs to the main scene, so tests start there; the exit test
            // switches to the game scene and back.
            s.data->currentScene = SCENE::Main;
            dm->AddComponent<PopupMgr>();
            dm->AddComponent<SoundMgr>();
            Object* canvas = Object::CreateUI("Canvas");
            canvas->AddComponent<Canvas>();
            canvas->AddComponent<CanvasScaler>();
            canvas->AddComponent<EventSystem>();
            canvas->AddComponent<BackKeyPoller>();
            s.a = MakePopup("popupA", canvas);
            s.b = MakePopup("popupB", canvas);
        });
        played.clear();
        SoundMgr::sfxListener = [this](const std::string& n, float) { played.push_back(n); };
        // Effects "play" through the listener only once loaded: load two named clips.
        auto click = AudioClip::FromSamples("Click", std::vector<int16_t>(441, 0), 1, 44100);
        // 441 samples at 44100 a second make 10 ms of silence. The tests look only at the clip's
        // name.
        auto back = AudioClip::FromSamples("Click_Back", std::vector<int16_t>(441, 0), 1, 44100);
        SoundMgr::instance->_sfxAudioClip = {click, back};
        SoundMgr::instance->Init();
        // Drops whatever the set-up itself reported, so that Count starts from zero in every test.
        played.clear();
    }
    void TearDown() override {
        // The listener is static and captures this fixture. It is cleared first, so no sound from
        // the teardown or from a later test can reach a fixture that is gone.
        SoundMgr::sfxListener = nullptr;
        harness.reset();
    }
    // Compares whole names, so Count("Click") does not include "Click_Back".
    int Count(const std::string& n) { return static_cast<int>(std::count(played.begin(), played.end(), n)); }
    // Goes through the button's place on the screen, unlike Button::Click(), which presses it
    // wherever it is.
    void TapButton(Button* b) { harness->Tap(harness->ScreenPointOf(b->gameObject())); }

    testsupport::TempDir dir;
    std::unique_ptr<Harness> harness;
    Scene1 s;
    std::vector<std::string> played;
};

}  // namespace

TEST_F(PopupTest, BackKeyIsIgnoredDuringTheFirstHalfSecondThenClosesThePopup) {
    int ran = 0;
    s.a->Show("q", "yes", "no", [&] { ++ran; });
    harness->Frames(2);
    EXPECT_TRUE(PopupMgr::instance->IsBackKeyLocked());
    harness->Back();
    harness->Frames(1);
    // The press made during the lock is lost, not kept for later: the popup is still open here and
    // needs a second Back() below.
    EXPECT_FALSE(s.a->isHide) << "locked: the half-shown popup stays";
    harness->Seconds(0.5);
    EXPECT_FALSE(PopupMgr::instance->IsBackKeyLocked());
    harness->Back();
    harness->Frames(1);
    EXPECT_TRUE(s.a->isHide);
    EXPECT_EQ(ran, 0) << "the back key presses cancel, which does not confirm";
    // One sound for two presses, so the locked press was silent as well.
    EXPECT_EQ(Count("Click_Back"), 1);
    // isHide turns true when the exit starts, but the object stays active until it has slid out.
    harness->Seconds(0.6);
    EXPECT_FALSE(s.a->gameObject()->ActiveSelf());
}

TEST_F(PopupTest, StackedPopupsCloseNewestFirst) {
    s.a->Show("first", "yes", "no", nullptr);
    // Longer than the half second of locking, so the next steps meet a popup that is fully shown.
    harness->Seconds(0.6);
    s.b->Show("second", "yes", "no", nullptr);
    harness->Seconds(0.6);
    ASSERT_EQ(PopupMgr::instance->_closeBtns.size(), 2u);
    harness->Back();
    harness->Frames(1);
    EXPECT_TRUE(s.b->isHide);
    EXPECT_FALSE(s.a->isHide);
    harness->Back();  // goes to the older one at once, even while the newer slides out
    harness->Frames(1);
    EXPECT_TRUE(s.a->isHide);
}

TEST_F(PopupTest, PermanentButtonsStayAndDuplicatesAreRemovedOnce) {
    Object* perm = s.a->cancelBtn->gameObject();
    int presses = 0;
    PopupMgr* pm = PopupMgr::instance;
    Object* holder = Object::CreateUI("permanent", s.a->gameObject()->Parent());
    holder->AddComponent<Image>();
    holder->AddComponent<Button>()->onClick.AddListener([&] { ++presses; });
    holder->AddComponent<CloseBtnCtrl>()->isDontRemove = true;
    harness->Frames(1);
    // Both popups are hidden and their cancel buttons are not listed, which leaves the permanent
    // button as the single entry.
    ASSERT_EQ(pm->_closeBtns.size(), 1u);
    harness->Back();
    harness->Frames(1);
    harness->Back();
    harness->Frames(1);
    EXPECT_EQ(presses, 2) << "a permanent button is pressed again by the next back key";
    EXPECT_EQ(pm->_closeBtns.size(), 1u);

    // Init empties the list, so the count is 0 + 2 - 1 = 1: the same button can be listed twice,
    // and one removal takes out one entry.
    pm->Init();
    pm->AddCloseBtnAtList(perm);
    pm->AddCloseBtnAtList(perm);
    pm->RemoveCloseBtnAtList(perm);
    EXPECT_EQ(pm->_closeBtns.size(), 1u);
    pm->CloseAllPopup();  // the entry's button is hidden: it cannot be pressed, and the run still ends
    EXPECT_EQ(pm->_closeBtns.size(), 1u);
}

TEST_F(PopupTest, SingleButtonModeRunsTheActionWithTheBackSound) {
    int ran = 0;
    s.a->Show("notice", "OK", "", [&] { ++ran; });
    harness->Seconds(0.6);
    // Here cancel is the one button shown. It moves from x -200 to 0 and takes confirm's text,
    // colour and action, but keeps its own back sound, as the count at the end shows.
    EXPECT_FALSE(s.a->confirmBtn->gameObject()->ActiveSelf());
    EXPECT_EQ(s.a->cancelBtn->rect()->anchoredPosition.x, 0);
    EXPECT_EQ(s.a->cancelText->text, "OK");
    EXPECT_EQ(s.a->cancelText->color, s.a->confirmTextColor);
    TapButton(s.a->cancelBtn);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(Count("Click_Back"), 1);
}

TEST_F(PopupTest, ConfirmRunsOnceEvenWhenPressedTwiceDuringTheExit) {
    int ran = 0;
    s.a->Show("q", "yes", "no", [&] { ++ran; });
    harness->Seconds(0.6);
    EXPECT_EQ(s.a->cancelBtn->rect()->anchoredPosition.x, -200);
    EXPECT_EQ(s.a->cancelText->color, s.a->cancelTextColor);
    TapButton(s.a->confirmBtn);
    // Pressed directly because the popup is already on its way out and the button's place on the
    // screen is changing. Both presses make the click sound, but only the first runs the action.
    s.a->confirmBtn->Click();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(Count("Click"), 2);
    // Cancel in two-button mode does not run the action.
    harness->Seconds(0.6);
    s.a->Show("q", "yes", "no", [&] { ++ran; });
    harness->Seconds(0.6);
    TapButton(s.a->cancelBtn);
    EXPECT_EQ(ran, 1);
}

TEST_F(PopupTest, ABusyPopupDropsARequestWhileTheWaitingFormDeliversItLater) {
    s.a->Show("first", "yes", "no", nullptr);
    // A popup that is still active ignores Show altogether, so its text stays as it was.
    s.a->Show("dropped", "yes", "no", nullptr);
    EXPECT_EQ(s.a->text->text, "first");
    // The routine runs on the data manager and waits while the popup is in use. It delivers
    // "queued" only after the tap below has closed the first message and the exit has ended.
    s.data->StartRoutine(ShowConfirmPopupWhenFree(s.a, "queued", "ok", "", nullptr));
    harness->Seconds(0.6);
    TapButton(s.a->cancelBtn);
    harness->Frames(10);
    EXPECT_EQ(s.a->text->text, "first") << "still sliding out";
    harness->Seconds(0.6);
    // By now the popup has been hidden and shown again, so being active with the new text proves
    // the second showing.
    EXPECT_TRUE(s.a->gameObject()->ActiveSelf());
    EXPECT_EQ(s.a->text->text, "queued");
}

TEST_F(PopupTest, BackKeyWithNothingOpenAsksToExitInTheMainSceneOnly) {
    for (auto [k, v] : {std::pair{"askExit", "Leave the game?"}, {"exit", "Exit"}, {"no", "No"}}) {
        LocalTextInfo row;
        row.key = k;
        row.eng = v;
        // The table is shared by the whole process, so the rows added here are cleared at the end
        // of the test.
        LocalTable::Shared()._localTxt.Add(row);
    }
    PopupMgr::instance->mainConfirmPopup = s.a;
    Object* help = Object::CreateUI("help", s.a->gameObject()->Parent());
    // An active object in this list holds back the exit question. The help object is active from
    // its creation until the test switches it off.
    PopupMgr::instance->mainBlockingPopups = {help};
    harness->Back();
    harness->Frames(1);
    EXPECT_FALSE(s.a->gameObject()->ActiveSelf()) << "the help screen is open";
    help->SetActive(false);
    s.data->currentScene = SCENE::Game;
    harness->Back();
    harness->Frames(1);
    EXPECT_FALSE(s.a->gameObject()->ActiveSelf()) << "no exit question in the game scene";
    s.data->currentScene = SCENE::Main;
    harness->Back();
    harness->Frames(1);
    EXPECT_TRUE(s.a->gameObject()->ActiveSelf());
    EXPECT_EQ(s.a->text->text, "Leave the game?");
    EXPECT_EQ(s.a->cancelText->text, "No");
    // Of the three presses only the one that opened the question made a sound.
    EXPECT_EQ(Count("Click_Back"), 1);
    bool quit = false;
    // Captures a local variable, so the hook must not be called after this test returns.
    PopupMgr::instance->quitHook = [&] { quit = true; };
    harness->Seconds(0.6);
    TapButton(s.a->confirmBtn);
    EXPECT_TRUE(quit);
    // The tap's frames ended: the record was written at the end of the frame of the press.
    EXPECT_TRUE(std::filesystem::exists(s.data->UserDataPath()));
    EXPECT_FALSE(s.data->isNeedSaveNow);
    LocalTable::Shared().Clear();
}

TEST_F(PopupTest, PressHoldTapAndSlideOff) {
    Object* o = Ui("press", s.a->gameObject()->Parent(), {300, 300}, {0, 500});
    o->AddComponent<Image>();
    auto* press = o->AddComponent<PressCtrl>();
    std::vector<std::string> ev;
    press->onPointerDown.AddListener([&] { ev.push_back("down"); });
    press->onPointerUp.AddListener([&] { ev.push_back("up"); });
    press->onLongPress.AddListener([&] { ev.push_back("long"); });
    harness->Frames(1);
    Vec2 c = harness->ScreenPointOf(o);
    // A hold of 1.2 s gives a long press and one of 0.5 s does not, so the limit lies between
    // them. The long press comes while the finger is still down, before "up".
    harness->Hold(c, 1.2);
    EXPECT_EQ(ev, (std::vector<std::string>{"down", "long", "up"}));
    ev.clear();
    harness->Hold(c, 0.5);
    EXPECT_EQ(ev, (std::vector<std::string>{"down", "up"}));
    ev.clear();
    harness->Press(c);
    harness->MoveTo({c.x, c.y - 700});
    // Longer than the 1.2 s that was enough above, so it is the slide off the button, not the
    // time, that prevents the long press.
    harness->Seconds(1.5);
    harness->Release({c.x, c.y - 700});
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "long"), 0);
    EXPECT_EQ(ev.front(), "down");
}

// Regression: the confirmation popup's panel went fully opaque instead of to the alpha the scene gave it.
TEST_F(PopupTest, TheDarkPanelFadesInToItsOwnAlphaAndOutToNothing) {
    s.a->Show("q", "yes", "no", nullptr);
    harness->Frames(1);
    EXPECT_LT(s.a->darkPanel->color.a, 0.6f);
    harness->Seconds(0.6);
    EXPECT_NEAR(s.a->darkPanel->color.a, 0.6f, 1e-4);
    s.a->Hide();
    // The exit is nearly over at 0.45 s, so the alpha is only roughly 0 and the popup is still
    // active. After another 0.2 s it is inactive and accepts Show again.
    harness->Seconds(0.45);
    EXPECT_NEAR(s.a->darkPanel->color.a, 0.f, 0.1f);
    s.a->Show("again", "yes", "no", nullptr);  // dropped: still active while sliding out
    harness->Seconds(0.2);
    EXPECT_FALSE(s.a->gameObject()->ActiveSelf());
    // The panel's alpha has just faded to about 0. The target must come from the value kept from
    // the scene; taken from the current colour, this second showing would stay clear.
    s.a->Show("again", "yes", "no", nullptr);
    harness->Seconds(0.6);
    EXPECT_NEAR(s.a->darkPanel->color.a, 0.6f, 1e-4) << "the second showing darkens as far as the first";
}
