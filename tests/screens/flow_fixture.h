// Whole flows across runs of the game: each run is a fresh world on one data folder (a device or a player profile),
// the folders and the shared cloud folder beside them stay between runs, and every step goes through taps.
#pragma once

#include "main_fixture.h"

#include <ctime>

#include "data/SaveCodec.h"
#include "engine/core/Weak.h"
#include "engine/ui/Image.h"
#include "screens/MainMenuCtrl.h"
#include "services/PlatformMgr.h"
#include "services/RankItemCtrl.h"
#include "services/RankListCtrl.h"
#include "ui/ConfirmPopupCtrl.h"
#include "ui/SettingCtrl.h"

namespace flowtest {

namespace fs = std::filesystem;

class FlowFixture : public maintest::MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        savedNow_ = DataMgr::now;
        // Saves are stamped on a fixed clock so the questions' dates are known.
        DataMgr::now = [this] { return nrbf::DateTime::LocalFromUnix(static_cast<std::time_t>(clock)); };
    }
    void TearDown() override {
        MainFixture::TearDown();
        DataMgr::now = savedNow_;
    }

    std::string Folder(const std::string& name) const { return dir.path() + "/" + name; }

    // The next run of the game uses this data folder; what was made for another folder is forgotten.
    void UseFolder(const std::string& name, const std::string& servicesJson = "") {
        h.reset();
        engine::Paths::SetPersistentDataPath(Folder(name));
        engine::Paths::EnsureDir(Folder(name));
        if (!servicesJson.empty()) ASSERT_TRUE(engine::WriteFileAtomic(Folder(name) + "/services.json", servicesJson));
        engine::Prefs::Reload();
        engine::Device::SetSystemLanguageCode("en");
        StartupSettings::ResetCurrent();
        LocalTable::Shared().Clear();
        Services::Reset();
    }

    void TapOn(const engine::Component* c) {
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->gameObject()->ActiveInHierarchy()) << c->gameObject()->name << " is not shown";
        h->Tap(h->ScreenPointOf(c->gameObject()));
    }
    void OpenPage(Menu menu) {
        TapOn(main->_menuBtn[static_cast<size_t>(menu)]);
        h->Seconds(0.8);
        ASSERT_EQ(main->currentMenu, menu);
    }

    // The scene's question after a tap, once it is up.
    ConfirmPopupCtrl* Question() {
        ConfirmPopupCtrl* q = main->confirmPopupCtrl;
        EXPECT_TRUE(h->RunUntil([q] { return q->gameObject()->ActiveSelf(); }, 30)) << "no question came";
        h->Seconds(0.6);  // slid in
        return q;
    }
    // Answers the open question and waits for it to leave (or for the scene to go, taking it along).
    void Answer(ConfirmPopupCtrl* q, bool confirm) {
        TapOn(confirm ? q->confirmBtn : q->cancelBtn);
        engine::Weak<ConfirmPopupCtrl> weak(q);
        h->RunUntil([weak] { return !weak || !weak->gameObject()->ActiveSelf(); }, 90);
    }

    // Clears picture num at 3 x 3 with the fingers and comes back to the main scene.
    void ClearPicture(int num) {
        OpenPage(Menu::Ing);
        h->Seconds(0.3);
        PictureItemCtrl* item = ListedPicture(main->pictureListRt, num);
        ASSERT_NE(item, nullptr) << "picture " << num << " is not listed";
        TapOn(item);
        ASSERT_TRUE(h->RunUntil([] { return engine::Scenes::ActiveName() == gamescene::kName && GameMgr::instance; }, 60));
        h->Frames(3);
        ASSERT_TRUE(h->TapObject("puzzleStartBtn"));
        ASSERT_TRUE(h->RunUntil([] { return TouchMgr::instance && TouchMgr::instance->IsTouchAllow(); }, 900));
        Solve();
        ASSERT_TRUE(BlockMgr::instance->isClear);
        h->Seconds(2.5);
        ASSERT_TRUE(h->TapObject("exitBtn2"));
        BackToMain();
    }
    void BackToMain() {
        ASSERT_TRUE(h->RunUntil([] { return engine::Scenes::ActiveName() == mainscene::kName && MainMgr::instance &&
                                            DataMgr::instance->currentScene == SCENE::Main; },
                                300));
        main = MainMgr::instance;
        h->Frames(2);
        // Coming from the title the scene fades in from black, which takes the taps meanwhile.
        h->RunUntil([this] { return !main->blackPanel->gameObject()->ActiveSelf(); }, 90);
    }

    // The text of a file of the current data folder ("" when absent).
    static std::string FileText(const std::string& path) {
        std::string t;
        engine::ReadFile(path, t);
        return t;
    }

    int64_t clock = 1700000000;  // 14 Nov 2023

private:
    std::function<nrbf::DateTime()> savedNow_;
};

}  // namespace flowtest
