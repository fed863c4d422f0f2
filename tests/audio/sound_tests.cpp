// The sound manager: effects by name, the shuffled music list, and the sound and music switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "audio/SoundMgr.h"
#include "data/DataMgr.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// Runs the sound manager in a small test scene with silent clips and simulated time. Start builds
// the scene, sets the two switches and calls Init; after that each test advances the harness and
// looks at the current track. Effects are seen through a listener that records name and volume,
// and complaints through a log listener, so no sound has to be heard. The music order is shuffled,
// so tests compare with the manager's own list and not with fixed track names.
std::shared_ptr<AudioClip> Clip(const std::string& name, double seconds) {
    return AudioClip::FromSamples(name, std::vector<int16_t>(static_cast<size_t>(seconds * 8000), 0), 1, 8000);
}

class SoundTest : public ::testing::Test {
protected:
    // Not done in SetUp because each test picks its own switches. It must be the first call in a
    // test, since sound, data and harness are null before it.
    void Start(bool soundOn, bool bgmOn) {
        Log::SetQuiet(true);
        // The path has to be set before the preferences are reloaded, so that they come from this
        // test's own folder.
        Paths::SetPersistentDataPath(dir.path());
        Prefs::Reload();
        harness = std::make_unique<Harness>();
        harness->Build([&](Scene&) {
            Object* dm = Object::Create("DataMgr");
            data = dm->AddComponent<DataMgr>();
            data->isSoundOn = soundOn;
            data->isBgmOn = bgmOn;
            sound = dm->AddComponent<SoundMgr>();
            sound->_sfxAudioClip = {Clip("intro", 0.5), Clip("Click", 0.1), Clip("Both", 0.1)};
            // "Both" is deliberately in the two lists, which lets a test see which one wins when a
            // name clashes.
            sound->_bgmAudioClip = {Clip("Morning", 2), Clip("Harbour", 2), Clip("Lanterns", 2), Clip("Both", 2)};
        });
        // Both listeners are in place before Init, because the intro is already played during that
        // call and would otherwise go unrecorded.
        SoundMgr::sfxListener = [this](const std::string& n, float v) { played.push_back({n, v}); };
        logId = Log::AddListener([this](const std::string& t, const std::string&, LogType) { logs.push_back(t); });
        sound->Init();
    }
    void TearDown() override {
        // The static listener holds this fixture's pointer, so it must be cleared before the
        // fixture is destroyed; a later sound would otherwise write into a dead object.
        SoundMgr::sfxListener = nullptr;
        Log::RemoveListener(logId);
        harness.reset();
    }
    int Logged(const std::string& t) { return static_cast<int>(std::count(logs.begin(), logs.end(), t)); }

    testsupport::TempDir dir;
    std::unique_ptr<Harness> harness;
    DataMgr* data = nullptr;
    SoundMgr* sound = nullptr;
    std::vector<std::pair<std::string, float>> played;
    std::vector<std::string> logs;
    int logId = 0;
};

}  // namespace

TEST_F(SoundTest, IntroAtOnceThenTheMusicFourSecondsLaterTrackAfterTrack) {
    Start(true, true);
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.front().first, "intro");
    harness->Seconds(3.9);
    EXPECT_EQ(sound->currentBgm, nullptr);
    // 3.9 and then 4.1 seconds lie on either side of the four-second start.
    harness->Seconds(0.2);
    ASSERT_NE(sound->currentBgm, nullptr);
    std::string first = sound->CurrentBgmName();
    EXPECT_EQ(first, sound->_bgm[0]->gameObject()->name);
    EXPECT_TRUE(sound->currentBgm->isPlaying());
    harness->Seconds(2.5);  // the 2 s track ended; one second of quiet follows
    EXPECT_EQ(sound->CurrentBgmName(), first);
    // The first track runs from about 4 to 6 seconds and the next starts at about 7. The checks
    // fall at 6.6, within the pause, and at 7.6, within the second track.
    harness->Seconds(1.0);
    EXPECT_EQ(sound->CurrentBgmName(), sound->_bgm[1]->gameObject()->name);
}

TEST_F(SoundTest, SoundOffKeepsTheMusicGoingSilentlyAndOnRaisesItAtOnce) {
    Start(false, true);
    EXPECT_TRUE(played.empty()) << "no intro with sound off";
    harness->Seconds(4.1);
    ASSERT_NE(sound->currentBgm, nullptr);
    EXPECT_TRUE(sound->currentBgm->isPlaying());
    EXPECT_EQ(sound->currentBgm->volume(), 0.f);
    // No time passes between this call and the check, so the volume must change on the playing
    // track itself and not at the next one.
    sound->ApplySoundSetting(true);
    EXPECT_EQ(sound->currentBgm->volume(), 1.f);
    sound->PlaySfx("Click");
    EXPECT_EQ(played.back(), (std::pair<std::string, float>{"Click", 1.f}));
}

TEST_F(SoundTest, MusicOffAndOnPlaysTheNextTrackOfTheShuffledOrder) {
    Start(true, true);
    harness->Seconds(4.1);
    std::vector<std::string> order;
    // The names are copied before the switch is used, so a reshuffle on restart could not go
    // unnoticed by changing both sides of the comparison.
    for (auto* s : sound->_bgm) order.push_back(s->gameObject()->name);
    EXPECT_EQ(sound->CurrentBgmName(), order[0]);
    data->isBgmOn = false;
    sound->StopPlayBgmList();
    EXPECT_FALSE(sound->currentBgm->isPlaying());
    // Longer than a track and its pause together, so a list that kept running while switched off
    // would have moved on by now.
    harness->Seconds(5);
    data->isBgmOn = true;
    // The track is checked straight away: a restart does not repeat the four-second wait of the
    // first start.
    sound->StartPlayBgmList();
    EXPECT_EQ(sound->CurrentBgmName(), order[1]);
}

TEST_F(SoundTest, MusicOffAtStartStillPlaysTheIntroAndNoTrack) {
    Start(true, false);
    EXPECT_EQ(played.front().first, "intro");
    harness->Seconds(5);
    EXPECT_EQ(sound->currentBgm, nullptr);
}

TEST_F(SoundTest, EffectNamesWinOverTracksAndUnknownNamesAreLogged) {
    Start(true, false);
    // Drops whatever was logged while starting, so the counts below concern only these calls.
    logs.clear();
    sound->PlaySfx("Both", false, 0.6f);
    EXPECT_EQ(played.back(), (std::pair<std::string, float>{"Both", 0.6f}));
    // The track of the same name stays silent, so the name was answered by the effect alone.
    EXPECT_FALSE(sound->_sound["Both"]->isPlaying());
    EXPECT_EQ(Logged("NO SOUND -> Both"), 0);

    sound->PlaySfx("Harbour", false, 1.0f);  // a track played as an effect
    EXPECT_TRUE(sound->_sound["Harbour"]->isPlaying());
    EXPECT_EQ(Logged("NO SOUND -> Harbour"), 1);

    sound->PlaySfx("nothing");
    // The number of messages tells the cases apart: none when an effect has the name, one when
    // only a track has it, and two when neither has.
    EXPECT_EQ(Logged("NO SOUND -> nothing"), 2);
}
