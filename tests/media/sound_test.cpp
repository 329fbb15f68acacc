// One sound at a time through the device, the switches, and the delayed sound.
#include <gtest/gtest.h>

#include "media/sound.h"
#include "support/fake_table.h"

namespace zandorel::testing {
namespace {

// Start plays exactly one sound, the looping background taken from the music folder beside bin,
// and sets volume 0. The voice folder and the countdown entry are built from the same
// program-relative base.
TEST(Sound, StartUpLoopsTheBackgroundFromTheCommonMusicFolder) {
  FakeTable t;
  ASSERT_TRUE(t.Start());
  ASSERT_EQ(t.sound.plays.size(), 1u);
  EXPECT_EQ(t.sound.plays[0].path, "/opt/zandorel/bin/../common/music/majiang.wav");
  EXPECT_TRUE(t.sound.plays[0].loop);
  EXPECT_EQ(t.sound.volumes, std::vector<int>{0});
  EXPECT_EQ(t.c.st.sound.SoundFolder, "/opt/zandorel/bin/../common/mirtol/");
  EXPECT_EQ(t.c.st.sound.SoundTable[kSoundCountdown], "/opt/zandorel/bin/../common/music/tishi.wav");
}

// If the device does not open, Start turns voices off. No background plays, and later PlayVoice
// calls reach the device not at all.
TEST(Sound, NoDeviceLeavesTheTableSilent) {
  FakeTable t;
  t.sound.opens = false;
  ASSERT_TRUE(t.Start());
  EXPECT_FALSE(t.c.st.sound.VoiceOn);
  EXPECT_TRUE(t.sound.plays.empty());
  PlayVoice(t.c, "v1.wav");
  EXPECT_TRUE(t.sound.plays.empty());
}

// PlayLater waits exactly 500 ms. At 499 ms the voice is still the last play; at 500 ms the effect
// replaces it and TimerMusic is off. The further 2000 ms add nothing beyond background, voice and
// effect.
TEST(Sound, AVoiceIsCutByTheEffectHalfASecondLater) {
  FakeTable t;
  ASSERT_TRUE(t.Start());
  PlayVoice(t.c, "vab1003.wav");
  PlayLater(t.c, t.c.st.sound.SoundFolder + "sys080.wav");
  t.Advance(499);
  EXPECT_EQ(t.sound.Files().back(), "vab1003.wav");
  t.Advance(1);
  EXPECT_EQ(t.sound.Files().back(), "sys080.wav");
  EXPECT_FALSE(t.c.forms.main.TimerMusic.enabled);
  t.Advance(2000);
  EXPECT_EQ(t.sound.plays.size(), 3u) << "the delayed sound plays once";
}

TEST(Sound, VolumeLevelsAndSwitches) {
  FakeTable t;
  ASSERT_TRUE(t.Start());
  t.sound.volumes.clear();
  SetSoundVolume(t.c, 3000);
  SetSoundVolume(t.c, 3001);
  SetSoundVolume(t.c, -1);
  SetSoundVolume(t.c, 0);
  EXPECT_EQ(t.sound.volumes, (std::vector<int>{0, -3000}));

  // Each switch silences only its own kind. Effects off drops the effect but plays the voice, and
  // voices off does the reverse. Only volumes were cleared, so Files() still holds the background,
  // which makes three.
  t.c.st.sound.EffectsOn = false;
  PlayEffect(t.c, "sys010.wav");
  PlayVoice(t.c, "vx.wav");
  EXPECT_EQ(t.sound.Files().back(), "vx.wav");
  t.c.st.sound.EffectsOn = true;
  t.c.st.sound.VoiceOn = false;
  PlayVoice(t.c, "vy.wav");
  PlayEffect(t.c, "sys020.wav");
  EXPECT_EQ(t.sound.Files().back(), "sys020.wav");
  EXPECT_EQ(t.sound.Files().size(), 3u);
}

// A missing file clears SoundLoaded but keeps VoiceOn. A device failure while playing turns
// VoiceOn off.
TEST(Sound, AMissingFilePlaysNothingAndADeviceFailureSilencesVoices) {
  FakeTable t;
  ASSERT_TRUE(t.Start());
  t.sound.missing.insert(t.c.st.sound.SoundFolder + "sys999.wav");
  PlayEffect(t.c, "sys999.wav");
  EXPECT_FALSE(t.c.st.sound.SoundLoaded);
  EXPECT_TRUE(t.c.st.sound.VoiceOn) << "a missing file changes no switch";
  PlayEffect(t.c, "sys010.wav");
  t.sound.fails = true;
  PlayEffect(t.c, "sys020.wav");
  EXPECT_FALSE(t.c.st.sound.VoiceOn);
}

// The name is "v", both codes, the Sex digit, VoiceDigit, the given suffix and ".wav":
// "ab"+"cd"+1+2+"03" gives vabcd1203.wav.
TEST(Sound, VoiceFileNames) {
  PlayerProfile p;
  p.VoiceCodeA = "ab";
  p.VoiceCodeB = "cd";
  p.Sex = 1;
  p.VoiceDigit = 2;
  EXPECT_EQ(VoiceFileName(p, "03"), "vabcd1203.wav");
  p.Sex = 0;
  p.VoiceDigit = 0;
  EXPECT_EQ(VoiceFileName(p, "02"), "vabcd0002.wav");
}

}  // namespace
}  // namespace zandorel::testing
