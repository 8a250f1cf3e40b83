// One-shots reach the world's audio output; headless, they are recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace {

// The source is made on an object named "SoundPlayer" because the record notes a one-shot's source
// by object name.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() { Log::SetConsole(false); }
    World world;
    AudioSource& source = world.CreateObject("SoundPlayer").AddComponent<AudioSource>();
    AudioClip collect{"collect", 0.4f};
};

TEST_F(AudioSourceTest, HeadlessOneShotsAreRecordedWithTimeClipSourceAndVolume) {
    // Ten steps of 0.05 s put the first one-shot at 0.5 s. The check allows a small error because
    // the time is a sum of rounded steps.
    for (int i = 0; i < 10; ++i) world.Step(0.05f);
    source.PlayOneShot(collect);
    source.volume = 0.5f;
    source.PlayOneShot(AudioClip{"send", 0.3f});
    source.mute = true;
    source.PlayOneShot(collect);

    const auto& played = Audio::Of(world).headless()->played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_NEAR(played[0].time, 0.5, 1e-6);
    EXPECT_EQ(played[0].clip, "collect");
    EXPECT_EQ(played[0].source, "SoundPlayer");
    // The volume on record is the source's, not the clip's: "collect" carries 0.4, yet the record
    // reads 1.0. Mute reads as 0 although the source's volume is still 0.5, and the muted one-shot
    // keeps its entry.
    EXPECT_EQ(played[0].volume, 1.0f);
    EXPECT_EQ(played[1].clip, "send");
    EXPECT_EQ(played[1].volume, 0.5f);
    EXPECT_EQ(played[2].volume, 0.0f);
}

TEST_F(AudioSourceTest, ADisabledSourcePlaysNothingAndSaysSo) {
    Log::Capture capture;
    source.SetEnabled(false);
    source.PlayOneShot(collect);
    // The component is enabled again first, so that the second refusal comes from the inactive
    // object alone.
    source.SetEnabled(true);
    source.gameObject().SetActive(false);
    source.PlayOneShot(collect);
    EXPECT_TRUE(Audio::Of(world).headless()->played().empty());
    EXPECT_EQ(capture.Matching("'collect' was not played").size(), 2u);
}

TEST_F(AudioSourceTest, TheRecordKeepsTheLatestOneShotsOnly) {
    // Overfills the record several times and ends off a round multiple. If KEPT were 100, 507
    // one-shots would be played; a record then holding 107 of them must begin at "coin400" and end
    // at "coin506", without a gap.
    constexpr int PLAYS = 5 * static_cast<int>(HeadlessAudioOutput::KEPT) + 7;
    for (int i = 0; i < PLAYS; ++i) {
        source.PlayOneShot(AudioClip{"coin" + std::to_string(i), 0.1f});
        world.Step(0.01f);
    }
    const auto& played = Audio::Of(world).headless()->played();
    ASSERT_GE(played.size(), HeadlessAudioOutput::KEPT);
    ASSERT_LE(played.size(), 2 * HeadlessAudioOutput::KEPT);
    EXPECT_EQ(played.back().clip, "coin" + std::to_string(PLAYS - 1));
    EXPECT_EQ(played.front().clip, "coin" + std::to_string(PLAYS - played.size()));
}

class CountingOutput : public AudioOutput {
public:
    // The audio takes ownership of the output, so the count lives in the test and is reached by
    // reference.
    explicit CountingOutput(int& count) : count_(count) {}
    void PlayOneShot(const AudioClip&, const AudioSource&) override { ++count_; }

private:
    int& count_;
};

TEST_F(AudioSourceTest, AnotherOutputTakesThePlaceOfTheRecord) {
    int count = 0;
    Audio::Of(world).SetOutput(std::make_unique<CountingOutput>(count));
    source.PlayOneShot(collect);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Audio::Of(world).headless(), nullptr);
}

}  // namespace
