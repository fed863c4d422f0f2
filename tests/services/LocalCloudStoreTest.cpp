// The folder standing in for the cloud: values by key, refused keys and sizes, and the watch for another writer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/platform/Paths.h"
#include "services/LocalCloudStore.h"

namespace {

// Runs LocalCloudStore on a folder inside a temporary directory, where each key is a file named
// after it. A store must be initialised before it reads or writes, and the initialised and
// didSynchronise events report success or failure. To imitate another device, two stores share one
// folder: one writes, and the other finds the change by Poll or Synchronise and raises
// changedExternally, which Watch records in changes.
class LocalCloudStoreTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetQuiet(true); }
    std::string Folder() const { return dir.path() + "/cloud"; }
    struct Change {
        CloudChangeReason reason;
        std::vector<std::string> keys;
    };
    void Watch(LocalCloudStore& s) {
        s.changedExternally.Add([this](CloudChangeReason r, const std::optional<std::vector<std::string>>& keys) {
            // A change without a key list is recorded as an empty list, so the tests can compare
            // keys directly.
            changes.push_back({r, keys.value_or(std::vector<std::string>{})});
        });
    }
    testsupport::TempDir dir;
    std::vector<Change> changes;
};

TEST_F(LocalCloudStoreTest, InitialisingMakesTheFolderAndTellsSo) {
    LocalCloudStore s(Folder());
    std::vector<bool> told;
    s.initialised.Add([&](bool ok) { told.push_back(ok); });
    EXPECT_FALSE(s.IsInitialised());
    s.Initialise();
    EXPECT_TRUE(s.IsInitialised());
    EXPECT_TRUE(std::filesystem::is_directory(Folder()));
    EXPECT_EQ(told, (std::vector<bool>{true}));
}

TEST_F(LocalCloudStoreTest, AFolderThatCannotBeMadeFailsTheInitialisation) {
    // A regular file stands where a parent folder is needed, so the folder cannot be created
    // whatever the user's permissions.
    ASSERT_TRUE(engine::WriteFileAtomic(dir.path() + "/file", "x"));
    LocalCloudStore s(dir.path() + "/file/cloud");
    std::vector<bool> told;
    s.initialised.Add([&](bool ok) { told.push_back(ok); });
    s.Initialise();
    EXPECT_FALSE(s.IsInitialised());
    EXPECT_EQ(told, (std::vector<bool>{false}));
}

TEST_F(LocalCloudStoreTest, AFileOfSomeoneElseAtTheCloudPathIsLeftExactlyAsItWas) {
    const std::string path = Folder();
    ASSERT_TRUE(engine::WriteFileAtomic(path, "someone's notes"));
    LocalCloudStore s(path);
    s.Initialise();
    EXPECT_FALSE(s.IsInitialised());
    // A write to a store that failed to initialise is dropped; here it would otherwise have to
    // touch the foreign file.
    s.SetString("ingData", "value");
    EXPECT_EQ(s.GetString("ingData"), std::nullopt);
    std::string text;
    ASSERT_TRUE(engine::ReadFile(path, text));
    EXPECT_EQ(text, "someone's notes");
    // The file must not have been set aside under another name either, so the directory is
    // searched for renamed copies.
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".bad-"), std::string::npos) << e.path();
}

TEST_F(LocalCloudStoreTest, AKeyThatIsAFifoIsRefusedWithoutWaiting) {
    LocalCloudStore s(Folder());
    s.Initialise();
    // Opening a FIFO for reading normally blocks until someone opens it for writing. Nobody does
    // here, so a store that opened it that way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((Folder() + "/recordData").c_str(), 0600), 0);
    EXPECT_EQ(s.GetString("recordData"), std::nullopt);
}

TEST_F(LocalCloudStoreTest, ValuesRoundTripAndAbsentKeysGiveNone) {
    LocalCloudStore s(Folder());
    s.Initialise();
    EXPECT_FALSE(s.GetString("BrindlePuzzle_userData"));
    s.SetString("BrindlePuzzle_userData", "line of text");
    s.SetString("empty", "");
    EXPECT_EQ(s.GetString("BrindlePuzzle_userData"), "line of text");
    // A stored empty value is distinct from an absent key: the first gives an empty string, the
    // second gives none.
    EXPECT_EQ(s.GetString("empty"), "");
    s.RemoveKey("BrindlePuzzle_userData");
    EXPECT_FALSE(s.GetString("BrindlePuzzle_userData"));
    // No temporary file may be left beside the value. Names ending in .tmp are refused as keys, as
    // the next test checks.
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/BrindlePuzzle_userData.tmp"));
}

TEST_F(LocalCloudStoreTest, KeysThatAreNotPlainNamesAreRefused) {
    for (const char* bad : {"", "../escape", "a/b", ".hidden", "x.tmp", "with space"}) {
        EXPECT_FALSE(LocalCloudStore::ValidKey(bad)) << bad;
    }
    EXPECT_FALSE(LocalCloudStore::ValidKey(std::string(65, 'k')));
    EXPECT_TRUE(LocalCloudStore::ValidKey("BrindlePuzzle_ingData"));
    LocalCloudStore s(Folder());
    s.Initialise();
    // Joined to the folder, this key would lead to a file next to the cloud folder, so SetString
    // has to apply the key check itself.
    s.SetString("../escape", "x");
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/escape"));
}

TEST_F(LocalCloudStoreTest, AnOversizedValueIsNeitherStoredNorRead) {
    LocalCloudStore s(Folder());
    s.Initialise();
    // One byte over the limit is the smallest value that must be refused.
    std::string big(LocalCloudStore::kMaxValueBytes + 1, 'a');
    s.SetString("k", big);
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/k"));
    // The file is written directly, past SetString, so that the limit on reading is tested
    // separately from the one on writing.
    ASSERT_TRUE(engine::WriteFileAtomic(Folder() + "/k", big));
    EXPECT_FALSE(s.GetString("k"));
}

TEST_F(LocalCloudStoreTest, AnotherCopyWritingAKeyIsSeenOnceAtTheNextPollAndOwnWritesAreNot) {
    LocalCloudStore mine(Folder()), other(Folder());
    mine.Initialise();
    other.Initialise();
    Watch(mine);
    // The store remembers its own write, so the poll that follows does not report it as coming
    // from outside.
    mine.SetString("BrindlePuzzle_userData", "mine");
    mine.Poll(10.0);
    EXPECT_TRUE(changes.empty());

    other.SetString("BrindlePuzzle_userData", "theirs");
    other.SetString("BrindlePuzzle_ingData", "theirs too");
    mine.Poll(10.5);  // less than a second since the last look
    EXPECT_TRUE(changes.empty());
    // This is a full second after the look at 10.0. The early poll at 10.5 must not restart the
    // wait, or only half a second would have passed.
    mine.Poll(11.0);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].reason, CloudChangeReason::ServerChange);
    // Both writes arrive as one change with the keys in sorted order, although userData was
    // written first.
    EXPECT_EQ(changes[0].keys, (std::vector<std::string>{"BrindlePuzzle_ingData", "BrindlePuzzle_userData"}));
    mine.Poll(12.0);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(mine.GetString("BrindlePuzzle_userData"), "theirs");

    // A key that disappears counts as a change too and is named in the same way.
    other.RemoveKey("BrindlePuzzle_ingData");
    mine.Poll(13.0);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].keys, (std::vector<std::string>{"BrindlePuzzle_ingData"}));
}

TEST_F(LocalCloudStoreTest, SynchronisingPullsOutsideChangesAndTellsTheResult) {
    LocalCloudStore mine(Folder()), other(Folder());
    std::vector<bool> synced;
    mine.didSynchronise.Add([&](bool ok) { synced.push_back(ok); });
    // Synchronising too early is answered with false and does not throw, which gives the first
    // entry of the expected results.
    mine.Synchronise();  // not initialised
    mine.Initialise();
    other.Initialise();
    Watch(mine);
    other.SetString("k", "v");
    // The outside change is found here without any Poll, so synchronising does not wait for the
    // one-second interval.
    mine.Synchronise();
    EXPECT_EQ(synced, (std::vector<bool>{false, true}));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].keys, (std::vector<std::string>{"k"}));
}

}  // namespace
