// The null sound backend times sounds on the game clock; sources and effect tracks follow it.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioVoices.h"
#include "engine/audio/NativeAudio.h"
#include "engine/testing/Harness.h"
#include "EngineFixture.h"

using namespace engine;

namespace {
std::shared_ptr<AudioClip> Tone(const char* name, double seconds) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * 8000), 1000);
    return AudioClip::FromSamples(name, s, 1, 8000);
}
}  // namespace

TEST(AudioClip, LengthFromWavHeadersAndBadFilesRefused) {
    testsupport::TempDir dir;
    auto c = Tone("beep", 1.5);
    EXPECT_NEAR(c->length(), 1.5, 1e-6);
    std::string err;
    EXPECT_FALSE(AudioClip::Load(dir.path() + "/none.ogg", false, &err));
    EXPECT_FALSE(err.empty());
    EXPECT_LT(AudioClip::ProbeLength("OggS but nothing else"), 0);
    EXPECT_LT(AudioClip::ProbeLength(""), 0);
}

TEST(AudioSource, PlaysForTheClipLengthOnTheGameClock) {
    Harness h;
    AudioSource* src = nullptr;
    h.Build([&](Scene&) { src = Object::Create("Music")->AddComponent<AudioSource>(); });
    src->clip = Tone("track", 1.0);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    h.Seconds(0.95);
    EXPECT_TRUE(src->isPlaying());
    h.Seconds(0.1);
    EXPECT_FALSE(src->isPlaying());
    src->loop = true;
    src->Play();
    h.Seconds(3);
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    src->gameObject()->SetActive(false);  // deactivating stops it
    EXPECT_FALSE(src->isPlaying());
}

TEST(NativeAudio, PicksAFreeTrackThenTheOldest) {
    Harness h;
    NativeAudio::Initialise(3);
    int a = NativeAudio::Load(Tone("a", 1.0));
    EXPECT_GT(a, 0);
    EXPECT_EQ(NativeAudio::Play(0), -1);
    EXPECT_EQ(NativeAudio::Play(a), 0);
    h.Frames(1);
    EXPECT_EQ(NativeAudio::Play(a), 1);
    h.Frames(1);
    EXPECT_EQ(NativeAudio::Play(a), 2);
    h.Frames(1);
    EXPECT_EQ(NativeAudio::Play(a), 0);  // every track busy: the oldest is taken
    h.Seconds(1.1);
    for (int t = 0; t < 3; ++t) EXPECT_FALSE(NativeAudio::IsTrackPlaying(t));
    EXPECT_EQ(NativeAudio::Play(a, 1, 0, 0, true), 0);
    h.Seconds(5);
    EXPECT_TRUE(NativeAudio::IsTrackPlaying(0));
    NativeAudio::Dispose();
}

// The window opens the sound device on a thread of its own; the first use waits for it and then plays through the
// mixer, or through the null backend when no device opens. SDL's dummy driver stands in for a sound card.
TEST(Audio, OpenedInTheBackgroundTheFirstUseWaitsForTheDevice) {
    struct Case {
        const char* driver;
        Audio::Backend expected;
    };
    for (const Case& c : {Case{"dummy", Audio::Backend::Mixer}, Case{"no-such-driver", Audio::Backend::Null}}) {
        SDL_setenv("SDL_AUDIODRIVER", c.driver, 1);
        Audio::OpenInBackground();
        EXPECT_EQ(Audio::backend(), c.expected) << c.driver;
        auto tone = Tone("tone", 0.5);
        const uint64_t ticket = AudioVoices::Start(0, *tone, 1, 0, 0, false);
        EXPECT_NE(ticket, 0u) << c.driver;
        EXPECT_TRUE(AudioVoices::Playing(0, ticket)) << c.driver;
        AudioVoices::Stop(0, ticket);
        tone.reset();
        Audio::Close();
        EXPECT_EQ(Audio::backend(), Audio::Backend::Null);
    }
    SDL_setenv("SDL_AUDIODRIVER", "", 1);
}
