// Cloud save across two devices as the player does it: two data folders share the cloud folder beside them;
// progress goes up from the settings page of one and comes down on the other, which restarts from the title.
#include "flow_fixture.h"

#include "data/UserData.h"
#include "screens/CompleteListCtrl.h"
#include "services/CloudSave.h"

namespace {

using flowtest::FlowFixture;
namespace fs = std::filesystem;

class CloudFlowTest : public FlowFixture {
protected:
    std::string CloudFile(const std::string& key) const { return dir.path() + "/brindle-cloud/" + key; }
    std::string DateText() const {
        return Common::GetTimeString(std::optional<nrbf::DateTime>(DataMgr::now()));
    }
    static std::string Filled(const std::string& key, const std::string& value) {
        return CloudSave::Format(Common::GetLocalText(key), value);
    }
    // Uploads from the settings page: the save button, the question, confirm.
    void SaveFromSettings(const std::string& expectedQuestion) {
        OpenPage(Menu::Settings);
        TapOn(main->settingCtrl->saveBtn);
        ConfirmPopupCtrl* q = Question();
        EXPECT_EQ(q->text->text, expectedQuestion);
        EXPECT_FALSE(q->IsSingleButton());
        Answer(q, true);
        h->Frames(3);
    }
    // The cleared page's slot of picture num, or null.
    PictureItemCtrl* Cleared(int num) {
        OpenPage(Menu::Complete);
        h->Seconds(0.3);
        return ListedPicture(main->completeListCtrl->gameObject(), num);
    }
};

TEST_F(CloudFlowTest, ProgressSavedOnOneDeviceIsLoadedOnAnotherWhichRestartsWithItsOwnIdentifier) {
    // Device A: picture 1 cleared, then saved to the cloud (nothing there yet, so "askSave").
    UseFolder("deviceA");
    StartToMain();
    const std::string idA = engine::Device::UniqueIdentifier();
    ClearPicture(1);
    ASSERT_TRUE(DataMgr::instance->IsClearStage(1));
    SaveFromSettings(Common::GetLocalText("askSave"));
    ASSERT_TRUE(fs::exists(CloudFile("BrindlePuzzle_userData")));
    ASSERT_TRUE(fs::exists(CloudFile("BrindlePuzzle_ingData")));
    EXPECT_EQ(main->settingCtrl->savedDataText->text, Filled("savedDate", DateText())) << "the line follows the upload";

    // A second save a day later asks to overwrite the copy of the first.
    const std::string firstDate = DateText();
    clock += 86400;
    SaveFromSettings(Filled("askOverwrite", firstDate));
    EXPECT_EQ(main->settingCtrl->savedDataText->text, Filled("savedDate", DateText()));
    const std::string uploadDate = DateText();

    // Device B starts afresh with its own data folder and identifier; it stays on the settings page.
    clock += 3600;
    UseFolder("deviceB");
    StartToMain();
    const std::string idB = engine::Device::UniqueIdentifier();
    ASSERT_NE(idA, idB);
    EXPECT_FALSE(DataMgr::instance->IsClearStage(1));
    OpenPage(Menu::Settings);
    EXPECT_EQ(main->settingCtrl->savedDataText->text, Filled("savedDate", uploadDate)) << "B sees A's copy";
    TapOn(main->settingCtrl->loadBtn);
    ConfirmPopupCtrl* q = Question();
    EXPECT_EQ(q->text->text, Filled("askLoad", uploadDate));
    Answer(q, true);

    // The restart goes through the title, which loads again, and opens on the unfinished page.
    ASSERT_TRUE(h->RunUntil([] { return engine::Scenes::ActiveName() == titlescene::kName; }, 30))
        << "no restart from the title";
    BackToMain();
    EXPECT_EQ(main->currentMenu, Menu::Ing);
    EXPECT_FLOAT_EQ(main->contentParentRt->rect->anchoredPosition.x, 0);
    EXPECT_FALSE(DataMgr::instance->isLoadGame);
    EXPECT_TRUE(DataMgr::instance->IsClearStage(1));
    EXPECT_EQ(ListedPicture(main->pictureListRt, 1), nullptr) << "picture 1 left the new pictures";
    EXPECT_NE(Cleared(1), nullptr) << "A's cleared picture is on B's cleared page";

    // B's own save file carries A's progress under B's identifier; A's keeps its own.
    UserDataList onB = SaveCodec::BinaryDeserialize<UserDataList>(Folder("deviceB") + "/udf.bin");
    ASSERT_EQ(onB.Count(), 1u);
    EXPECT_EQ(onB[0].GetString(USER_DATA::Uid), idB);
    EXPECT_EQ(onB[0].GetSInt(USER_DATA::ClearCount, 0).Get(), 1);
    UserDataList onA = SaveCodec::BinaryDeserialize<UserDataList>(Folder("deviceA") + "/udf.bin");
    EXPECT_EQ(onA[0].GetString(USER_DATA::Uid), idA);

    // And the next run of B starts with it.
    UseFolder("deviceB");
    StartToMain();
    EXPECT_EQ(engine::Device::UniqueIdentifier(), idB);
    EXPECT_TRUE(DataMgr::instance->IsClearStage(1));
    EXPECT_EQ(DataMgr::instance->user.GetString(USER_DATA::Uid), idB);
}

TEST_F(CloudFlowTest, CancellingEitherQuestionLeavesTheCloudAndBothDevicesUnchanged) {
    UseFolder("deviceA");
    StartToMain();
    ClearPicture(1);
    SaveFromSettings(Common::GetLocalText("askSave"));
    const std::string uploadDate = DateText();
    UseFolder("deviceB");
    StartToMain();
    OpenPage(Menu::Settings);
    h->Frames(3);

    const std::string cloudUser = FileText(CloudFile("BrindlePuzzle_userData"));
    const std::string cloudIng = FileText(CloudFile("BrindlePuzzle_ingData"));
    const std::string udf = FileText(Folder("deviceB") + "/udf.bin");
    const std::string id = FileText(Folder("deviceB") + "/id.bin");
    ASSERT_FALSE(cloudUser.empty());
    ASSERT_FALSE(udf.empty());
    MainMgr* before = main;

    clock += 60;  // a save now would stamp another time
    TapOn(main->settingCtrl->saveBtn);
    ConfirmPopupCtrl* q = Question();
    EXPECT_EQ(q->text->text, Filled("askOverwrite", uploadDate)) << "the cloud holds A's copy";
    Answer(q, false);
    TapOn(main->settingCtrl->loadBtn);
    q = Question();
    EXPECT_EQ(q->text->text, Filled("askLoad", uploadDate));
    Answer(q, false);
    h->Seconds(1);

    EXPECT_EQ(engine::Scenes::ActiveName(), mainscene::kName);
    EXPECT_EQ(MainMgr::instance, before) << "no restart";
    EXPECT_EQ(FileText(CloudFile("BrindlePuzzle_userData")), cloudUser);
    EXPECT_EQ(FileText(CloudFile("BrindlePuzzle_ingData")), cloudIng);
    EXPECT_EQ(FileText(Folder("deviceB") + "/udf.bin"), udf);
    EXPECT_EQ(FileText(Folder("deviceB") + "/id.bin"), id);
    EXPECT_FALSE(DataMgr::instance->IsClearStage(1));
}

TEST_F(CloudFlowTest, ALoadWithoutCloudPuzzlesKeepsTheUnfinishedPuzzlesOfThisDevice) {
    // A copy that carries only the record (the puzzles' key is not in the cloud).
    UseFolder("deviceA");
    StartToMain();
    ClearPicture(1);
    SaveFromSettings(Common::GetLocalText("askSave"));
    ASSERT_TRUE(fs::remove(CloudFile("BrindlePuzzle_ingData")));

    // Device B leaves picture 5 unfinished after one move.
    UseFolder("deviceB");
    StartToMain();
    h->Seconds(0.3);
    PictureItemCtrl* five = ListedPicture(main->pictureListRt, 5);
    ASSERT_NE(five, nullptr);
    TapOn(five);
    ASSERT_TRUE(h->RunUntil([] { return GameMgr::instance && engine::Scenes::ActiveName() == gamescene::kName; }, 60));
    h->Frames(3);
    ASSERT_TRUE(h->TapObject("puzzleStartBtn"));
    ASSERT_TRUE(h->RunUntil([] { return TouchMgr::instance && TouchMgr::instance->IsTouchAllow(); }, 900));
    Solve(1);
    ASSERT_FALSE(BlockMgr::instance->isClear);
    ASSERT_TRUE(h->TapObject("exitBtn"));
    ConfirmPopupCtrl* exitQ = GameMgr::instance->ConfirmPopup();
    ASSERT_TRUE(h->RunUntil([exitQ] { return exitQ->gameObject()->ActiveSelf(); }, 30));
    h->Seconds(0.6);
    TapOn(exitQ->confirmBtn);
    BackToMain();
    ASSERT_EQ(DataMgr::instance->ingData._list.Count(), 1u);
    ASSERT_EQ(DataMgr::instance->ingData._list[0]->imageNum, 5);
    EXPECT_TRUE(main->ingListGroup->ActiveSelf());

    OpenPage(Menu::Settings);
    TapOn(main->settingCtrl->loadBtn);
    ConfirmPopupCtrl* q = Question();
    Answer(q, true);
    ASSERT_TRUE(h->RunUntil([] { return engine::Scenes::ActiveName() == titlescene::kName; }, 30));
    BackToMain();

    // The record is A's, the unfinished picture is still B's, and the page that shows it comes first.
    EXPECT_TRUE(DataMgr::instance->IsClearStage(1));
    ASSERT_EQ(DataMgr::instance->ingData._list.Count(), 1u);
    EXPECT_EQ(DataMgr::instance->ingData._list[0]->imageNum, 5);
    EXPECT_EQ(main->currentMenu, Menu::Ing);
    EXPECT_TRUE(main->ingListGroup->ActiveSelf()) << "the unfinished row is shown";
    IngDataList onDisk = SaveCodec::BinaryDeserialize<IngDataList>(Folder("deviceB") + "/id.bin");
    ASSERT_EQ(onDisk[0]._list.Count(), 1u);
    EXPECT_EQ(onDisk[0]._list[0]->imageNum, 5);
}

}  // namespace
