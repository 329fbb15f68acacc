// The sound port's own decisions: the volume scale and which files it will try to play.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "automation/automation.h"
#include "qt/app_ports.h"
#include "qt/sound_player.h"
#include "qt/wav_header.h"

namespace zandorel::testing {
namespace {

TEST(SoundVolume, HundredthsOfADecibelBecomeTheDevicesLinearScale) {
  struct Case {
    int hundredths;
    float linear;
  };
  // 20 dB is a tenth of the amplitude; 6 dB about one half.
  for (Case c : {Case{0, 1.0f}, Case{-600, 0.5012f}, Case{-2000, 0.1f}, Case{-3000, 0.03162f}, Case{-4000, 0.01f},
                 Case{250, 1.0f}})
    EXPECT_NEAR(DeviceVolume(c.hundredths), c.linear, 1e-4) << c.hundredths;
  EXPECT_LT(DeviceVolume(-1), 1.0f) << "every hundredth counts";
}

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += char(b);
  return s;
}
std::string Le32(std::uint32_t v) { return Bytes({int(v & 255), int(v >> 8 & 255), int(v >> 16 & 255), int(v >> 24)}); }
std::string Le16(std::uint16_t v) { return Bytes({v & 255, v >> 8}); }

// A WAV file's head: RIFF, optional chunks before the format, the format chunk, some data.
std::string Wav(std::uint16_t format, std::uint16_t channels, std::uint16_t bits, const std::string& before = "") {
  std::string fmt = Le16(format) + Le16(channels) + Le32(16000) + Le32(16000 * channels * bits / 8) +
                    Le16(std::uint16_t(channels * bits / 8)) + Le16(bits);
  std::string body = "WAVE" + before + "fmt " + Le32(16) + fmt + "data" + Le32(4) + std::string(4, '\0');
  return "RIFF" + Le32(std::uint32_t(body.size())) + body;
}

TEST(SoundFiles, OnlyPcmWavesOfEightOrSixteenBitsArePlayable) {
  QTemporaryDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    bool playable;
  };
  const std::string list = "LIST" + Le32(5) + "INFOx" + '\0';  // odd length: padded
  const Case cases[] = {
      {"mono16", Wav(1, 1, 16), true},
      {"stereo8", Wav(1, 2, 8), true},
      {"extensible16", Wav(0xFFFE, 1, 16), true},
      {"list_first", Wav(1, 1, 16, list), true},
      {"bits24", Wav(1, 1, 24), false},
      {"float32", Wav(3, 1, 32), false},
      {"no_channels", Wav(1, 0, 16), false},
      {"truncated", Wav(1, 1, 16).substr(0, 30), false},
      {"not_riff", "OggS" + std::string(60, '\0'), false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    const std::string path = (dir.path() + "/").toStdString() + c.name + ".wav";
    std::ofstream(path, std::ios::binary) << c.bytes;
    EXPECT_EQ(IsPlayableWav(path), c.playable) << c.name;
  }
  EXPECT_FALSE(IsPlayableWav((dir.path() + "/missing.wav").toStdString()));
}

// The automation log keeps what was played and navigated only while the automation port listens: a
// player's client plays some thirty sounds a round, and over an evening's rounds a record of them
// would only grow. The ports are not opened: recording comes before the device.
TEST(AutomationRecord, KeptOnlyWhileTheAutomationPortListens) {
  for (bool recording : {false, true}) {
    AutomationLog log;
    log.recording = recording;
    QtSound sound(log, {});
    QtBrowser browser(log);
    for (int round = 0; round < 500; ++round) {
      for (int play = 0; play < 30; ++play) sound.Play("/x/../common/mirtol/sys010.wav", false);
      sound.SetVolume(-round);
      browser.Navigate(1, "http://127.0.0.1:1/ad/adkvo.php");
    }
    const std::size_t rounds = recording ? 500 : 0;
    EXPECT_EQ(log.sounds.size(), rounds * 30) << recording;
    EXPECT_EQ(log.browsers.size(), rounds) << recording;
    if (recording) {
      EXPECT_EQ(log.sounds.back().volume, -499);
    }
  }
}

}  // namespace
}  // namespace zandorel::testing
