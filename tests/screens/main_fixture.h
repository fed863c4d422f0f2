// The game started as a player starts it, in the test harness: the title scene with the real data manager
// template, the build's package folder (ld.bin, version file, bundle), quick pictures, local back ends in a
// temporary folder, and recorded share requests and browser openings.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "audio/SoundMgr.h"
#include "data/AssetMgr.h"
#include "data/Common.h"
#include "data/DataMgr.h"
#include "data/LocalTable.h"
#include "data/StartupSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Camera.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Device.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "puzzle/BlockCtrl.h"
#include "puzzle/BlockMgr.h"
#include "puzzle/BoardLayout.h"
#include "puzzle/BoardPicture.h"
#include "puzzle/TouchMgr.h"
#include "screens/GameMgr.h"
#include "screens/GameSceneBuilder.h"
#include "screens/MainMgr.h"
#include "screens/MainSceneBuilder.h"
#include "screens/PictureItemCtrl.h"
#include "screens/PictureThumbs.h"
#include "screens/TitleSceneBuilder.h"
#include "services/Services.h"
#include "services/ShareSheet.h"

namespace maintest {

namespace fs = std::filesystem;

// The build's package folder (ld.bin beside links to the source assets): <build>/assets, next to tests/.
inline std::string BuildAssets() {
    const fs::path p = fs::path(engine::Paths::ExecutableDir()).parent_path() / "assets";
    return fs::exists(p / "ld.bin") ? p.string() : std::string();
}

inline std::vector<std::string>& Opened() {
    static std::vector<std::string> v;
    return v;
}
inline bool RecordOpen(const std::string& url) {
    Opened().push_back(url);
    return true;
}

class MainFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        pkg = BuildAssets();
        if (pkg.empty()) GTEST_SKIP() << "no ld.bin in the build's assets folder (build the localdata target)";
        engine::Paths::SetPackageDataPath(pkg);
        engine::Paths::SetPersistentDataPath(dir.path() + "/data");
        engine::Paths::SetTemporaryCachePath(dir.path() + "/cache");
        engine::Paths::EnsureDir(dir.path() + "/data");
        engine::Prefs::Reload();
        engine::Prefs::DeleteAll();
        engine::Device::SetSystemLanguageCode("en");
        StartupSettings::ResetCurrent();
        Services::Reset();
        boardpicture::SetSource([](int num) { return boardpicture::Checker(300, 300, num); });
        picturethumbs::SetSource([](int num) { return boardpicture::Checker(64, 64, num); });
        share = std::make_shared<RecordingShareSheet>();
        ShareSheet::SetCurrent(share);
        engine::Browser::SetHandler(&RecordOpen);
        Opened().clear();
        LocalTable::Shared().Clear();
        sfx.clear();
        SoundMgr::sfxListener = [this](const std::string& name, float) { sfx.push_back(name); };
    }
    void TearDown() override {
        h.reset();
        SoundMgr::sfxListener = nullptr;
        boardpicture::SetSource(nullptr);
        picturethumbs::SetSource(nullptr);
        ShareSheet::SetCurrent(nullptr);
        engine::Browser::SetHandler(nullptr);
        LocalTable::Shared().Clear();
        StartupSettings::ResetCurrent();
        Services::Reset();
        engine::Paths::SetPackageDataPath(BRINDLE_SOURCE_ASSETS);
    }

    // Screenshots for looking at: in $BRINDLE_SHOT_DIR, or in the test's folder; each must be a PNG of some size.
    std::string ShotDir() const { return testsupport::ShotDir(dir.path() + "/shots"); }
    void SaveShot(const std::string& file) {
        const std::string path = ShotDir() + "/" + file + ".png";
        std::string error;
        ASSERT_TRUE(h->Screenshot(path, &error)) << error;
        ASSERT_GT(std::filesystem::file_size(path), 1000u) << path;
    }
    // A new run of the program: a fresh world with every scene registered; the folders stay.
    void Launch(engine::Vec2 screen = {1080, 1920}, bool software = false) {
        engine::HarnessOptions o;
        o.screen = screen;
        o.softwareRenderer = software;
        h.reset();
        h = std::make_unique<engine::Harness>(o);
        engine::Prefs::Reload();
        gamescene::Register();
        titlescene::Register();
        mainscene::Register();
    }
    // Starts at the title and runs until the main scene is in and ready.
    void StartToMain(engine::Vec2 screen = {1080, 1920}, bool software = false) {
        Launch(screen, software);
        h->Load(titlescene::kName);
        ASSERT_TRUE(h->RunUntil([] { return engine::Scenes::ActiveName() == mainscene::kName && MainMgr::instance &&
                                            DataMgr::instance && DataMgr::instance->currentScene == SCENE::Main; },
                                900))
            << "the main scene never opened";
        main = MainMgr::instance;
        h->Seconds(1.2);  // the fade from black
    }

    // The visible slot of a list showing picture num, or null.
    PictureItemCtrl* ListedPicture(engine::Object* list, int num) const {
        std::vector<PictureItemCtrl*> items;
        list->GetComponentsInChildren<PictureItemCtrl>(items);
        for (PictureItemCtrl* p : items)
            if (p->PictureNum() == num && p->gameObject()->ActiveInHierarchy()) return p;
        return nullptr;
    }

    // Drags loose pieces onto their home cells through the fingers until the board is clear.
    int Solve(int maxDrags = 400) {
        BlockMgr* board = BlockMgr::instance;
        TouchMgr* touch = TouchMgr::instance;
        int drags = 0;
        size_t start = 0;
        auto cellOf = [board](const BlockCtrl* p) { return p->slot_y * board->divCount + p->slot_x; };
        auto cellScreen = [board](int cell) {
            const int n = board->divCount;
            const engine::Vec3 local = board::CellCentre(board->width, board->height, cell % n, cell / n);
            return board->mainCam->WorldToScreenPoint(board->slotParent->transform.TransformPoint(local));
        };
        while (board && !board->isClear && drags < maxDrags) {
            const size_t n = board->_block.size();
            int home = -1;
            BlockCtrl* pick = nullptr;
            for (size_t k = 0; k < n && !pick; ++k) {
                const size_t i = (start + k) % n;
                BlockCtrl* p = board->_block[i];
                if (!p->isFixed && cellOf(p) != static_cast<int>(i)) {
                    pick = p;
                    home = static_cast<int>(i);
                }
            }
            if (!pick) break;
            h->Drag(cellScreen(cellOf(pick)), cellScreen(home), 4);
            ++drags;
            start = (start + 1) % n;
            h->RunUntil([board, touch] { return board->isClear || touch->IsTouchAllow(); }, 300);
        }
        return drags;
    }

    int Count(const std::string& name) const { return static_cast<int>(std::count(sfx.begin(), sfx.end(), name)); }

    testsupport::TempDir dir;
    std::string pkg;
    std::unique_ptr<engine::Harness> h;
    MainMgr* main = nullptr;
    std::shared_ptr<RecordingShareSheet> share;
    std::vector<std::string> sfx;
};

}  // namespace maintest
