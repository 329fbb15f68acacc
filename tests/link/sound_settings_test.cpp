// The sound settings window: where it opens, the four toggles taking effect at once, OK and Cancel.
#include <gtest/gtest.h>

#include "link/sound_settings.h"
#include "media/sound.h"
#include "support/fake_table.h"

namespace zandorel::testing {
namespace {

// Pictures of the window buttons: what a toggle's click will do.
constexpr int kTurnOff = 174, kTurnOn = 175, kBlue = 176, kGreen = 177;

// Each test gets a fresh FakeTable. The helpers feed clicks through t.Input by form name, control
// name and index, and read the resulting state back from t.c.
class SoundSettings : public ::testing::Test {
 protected:
  // The main form's settings button toggles the window: one click shows it and the next click
  // hides it, as the first test checks.
  void Open() { t.Input("MainForm", "AnNiu", kButtonSettings, InputKind::Click); }
  // Command2 is the array of the four toggles, and option is an index into it, so a kOption
  // constant picks the toggle that is clicked.
  void Toggle(int option) { t.Input("VosSet", "Command2", option, InputKind::Click); }
  // Command1 index 0 is OK and index 1 is Cancel, and both hide the window.
  void Ok() { t.Input("VosSet", "Command1", 0, InputKind::Click); }
  void Cancel() { t.Input("VosSet", "Command1", 1, InputKind::Click); }
  // The picture is optional, so this returns nullopt while a toggle has none. Callers that
  // dereference it need the window open with its pictures set.
  std::optional<int> Picture(int option) { return f().Command2[std::size_t(option)].picture; }
  VosSetForm& f() { return t.c.forms.vosSet; }
  SoundSwitches& s() { return t.c.st.sound; }
  // What the switches, the table and the sound toggles show, to compare before and after (the
  // background toggle opens on a picture of its own: see below).
  std::vector<int> Shown() {
    // The bool switches convert to 0 or 1, so one int vector holds everything. The background
    // toggle's picture, index 3, is left out, and the tests that need it check it on its own.
    return {s().MusicOn, s().EffectsOn, s().VoiceOn, s().AltTableBackground, *t.c.forms.main.Pic1.picture,
            *Picture(0), *Picture(1), *Picture(2)};
  }

  // Start must succeed on this table before Open or any click.
  FakeTable t;
};

TEST_F(SoundSettings, TheSettingsButtonOpensTheWindowNearTheTablesLowerRightCornerAndClosesIt) {
  ASSERT_TRUE(t.Start());
  const MainForm& m = t.c.forms.main;
  Open();
  ASSERT_TRUE(f().loaded && f().visible);
  EXPECT_EQ(f().caption, "音效设置");
  // The window's top lies 1.35 window heights above the table picture's bottom edge, so its bottom
  // sits 0.35 window heights above that edge.
  EXPECT_DOUBLE_EQ(f().top, m.top + m.Pic1.top + m.Pic1.height - 1.35 * f().height);
  // Likewise, the window's right edge sits 0.1 window widths to the left of the table picture's
  // right edge.
  EXPECT_DOUBLE_EQ(f().left, m.left + m.Pic1.left + m.Pic1.width - 1.1 * f().width);
  EXPECT_EQ(f().Command1[0].picture, 170);
  EXPECT_EQ(f().Command1[1].picture, 172);
  EXPECT_DOUBLE_EQ(f().Command1[0].left, 28);
  // Cancel lies 1.4 × 65 = 91 units to the right of OK, so at 119.
  EXPECT_DOUBLE_EQ(f().Command1[1].left, 28 + 1.4 * 65);
  EXPECT_DOUBLE_EQ(f().Command1[1].top, 264);
  for (int i = 0; i < 4; ++i) {
    const Control& toggle = f().Command2[std::size_t(i)];
    const Control& label = f().Image1[std::size_t(i)];
    EXPECT_TRUE(toggle.exists && toggle.visible) << i;
    // Each toggle sits 3 units below its label's top and 20 units to the right of its label's
    // right edge.
    EXPECT_DOUBLE_EQ(toggle.top, label.top + 3) << i;
    EXPECT_DOUBLE_EQ(toggle.left, label.left + label.width + 20) << i;
  }
  // Each toggle names what its click will do: everything is on and the table green.
  EXPECT_EQ(std::vector({Picture(0), Picture(1), Picture(2), Picture(3)}),
            std::vector<std::optional<int>>({kTurnOff, kTurnOff, kTurnOff, kBlue}));
  // A second click on the settings button hides the window rather than opening it again, and a
  // third click shows it again.
  Open();
  EXPECT_FALSE(f().visible);
  Open();
  EXPECT_TRUE(f().visible);
}

// The toggles open on the switches as they stand, whatever turned them (here a failed device and
// a blue table from an earlier opening), and not on the own voice code.
TEST_F(SoundSettings, TogglesOpenOnTheSwitchesAsTheyStand) {
  // Both changes come before Start: a voice code is set and the sound device fails to open. Start
  // then leaves VoiceOn false, as asserted below, so the voice toggle must offer to turn voices
  // on.
  t.c.st.Profiles[0].VoiceCodeA = "00";
  t.sound.opens = false;
  ASSERT_TRUE(t.Start());
  ASSERT_FALSE(s().VoiceOn);
  Open();
  EXPECT_EQ(Picture(kOptionVoices), kTurnOn);
  EXPECT_EQ(Picture(kOptionBackground), kBlue);
  // Turning the background on makes the table blue, and the toggle then offers green. OK keeps
  // that, so the next opening must show green again.
  Toggle(kOptionBackground);
  EXPECT_EQ(Picture(kOptionBackground), kGreen);
  Ok();
  Open();
  EXPECT_EQ(Picture(kOptionBackground), kGreen) << "the table is blue: the toggle offers green";
}

TEST_F(SoundSettings, MusicTogglesStopWhateverPlaysAndStartTheLoopOverAVoice) {
  ASSERT_TRUE(t.Start());
  Open();
  PlayVoice(t.c, "v1301.wav");
  // The stop count is taken just before the toggle, so the check below counts only the one stop
  // caused by turning music off.
  const int stops = t.sound.stops;
  Toggle(kOptionMusic);
  EXPECT_FALSE(s().MusicOn);
  EXPECT_EQ(t.sound.stops, stops + 1) << "the voice playing is stopped: there is one sound";
  EXPECT_EQ(Picture(kOptionMusic), kTurnOn);

  PlayVoice(t.c, "v1302.wav");
  // The volumes are cleared so the check below sees only what turning music on sets, which is a
  // single volume of 0.
  t.sound.volumes.clear();
  Toggle(kOptionMusic);
  EXPECT_TRUE(s().MusicOn);
  // Turning music on plays the background entry of SoundTable on a loop.
  EXPECT_EQ(t.sound.plays.back().path, s().SoundTable[kSoundBackground]);
  EXPECT_TRUE(t.sound.plays.back().loop);
  EXPECT_EQ(t.sound.volumes, std::vector<int>{0});
  EXPECT_EQ(Picture(kOptionMusic), kTurnOff);
}

TEST_F(SoundSettings, EffectAndVoiceTogglesOnlyFlipTheirSwitches) {
  ASSERT_TRUE(t.Start());
  Open();
  // The counts are taken after Open, so unchanged counts at the end show that the effect and voice
  // toggles neither play nor stop any sound.
  const std::size_t plays = t.sound.plays.size();
  const int stops = t.sound.stops;
  for (int option : {kOptionEffects, kOptionVoices}) {
    // A reference into the switches lets the same checks serve both options.
    bool& on = option == kOptionEffects ? s().EffectsOn : s().VoiceOn;
    Toggle(option);
    EXPECT_FALSE(on);
    EXPECT_EQ(Picture(option), kTurnOn);
    Toggle(option);
    EXPECT_TRUE(on);
    EXPECT_EQ(Picture(option), kTurnOff);
  }
  EXPECT_EQ(t.sound.plays.size(), plays);
  EXPECT_EQ(t.sound.stops, stops);
}

TEST_F(SoundSettings, TheTableTurnsBlueAndBackAtFullScaleOnly) {
  ASSERT_TRUE(t.Start());
  MainForm& m = t.c.forms.main;
  Open();
  // At the default screen size the background toggle swaps the table picture to pic4's picture,
  // and a second click restores pic3's.
  Toggle(kOptionBackground);
  EXPECT_TRUE(s().AltTableBackground);
  EXPECT_EQ(m.Pic1.picture, m.pic4.picture);
  EXPECT_LT(m.Pic1.z, 0) << "the table lies beneath everything on it";
  EXPECT_EQ(Picture(kOptionBackground), kGreen);
  Toggle(kOptionBackground);
  EXPECT_FALSE(s().AltTableBackground);
  EXPECT_EQ(m.Pic1.picture, m.pic3.picture);
  EXPECT_EQ(Picture(kOptionBackground), kBlue);
}

TEST_F(SoundSettings, OnAReducedTableTheBackgroundToggleOnlyMarksAChange) {
  // A screen of 800 by 600, set before Start, gives the reduced table. There the background toggle
  // changes nothing shown and only sets OptionChanged, and Cancel leaves things as they were.
  t.system.screenW = 800;
  t.system.screenH = 600;
  ASSERT_TRUE(t.Start());
  Open();
  const std::vector<int> before = Shown();
  const std::optional<int> toggle = Picture(kOptionBackground);
  Toggle(kOptionBackground);
  EXPECT_EQ(Shown(), before);
  EXPECT_EQ(Picture(kOptionBackground), toggle);
  EXPECT_TRUE(s().OptionChanged[kOptionBackground]);
  Cancel();
  EXPECT_EQ(Shown(), before);
  EXPECT_EQ(Picture(kOptionBackground), toggle);
}

TEST_F(SoundSettings, CancelTakesBackWhatChangedAndOkKeepsIt) {
  ASSERT_TRUE(t.Start());
  Open();
  // This snapshot is taken as the window opens, before any click.
  const std::vector<int> before = Shown();
  Toggle(kOptionEffects);
  // A second click restores the starting state, and Cancel must not switch that option again.
  Toggle(kOptionEffects);
  Cancel();
  EXPECT_FALSE(f().visible);
  EXPECT_EQ(Shown(), before) << "a toggle clicked twice is no change";

  Open();
  // Cancel must switch back every one of the three toggles, and switching music back restarts it
  // just as a click would.
  for (int option : {kOptionMusic, kOptionVoices, kOptionBackground}) Toggle(option);
  Cancel();
  EXPECT_EQ(Shown(), before);
  EXPECT_EQ(Picture(kOptionBackground), kBlue) << "switched back like a click: the green table offers blue";
  EXPECT_EQ(t.sound.plays.back().path, s().SoundTable[kSoundBackground]) << "the music starts again";
  EXPECT_TRUE(t.sound.plays.back().loop);

  Open();
  // OK keeps the change and hides the window.
  Toggle(kOptionVoices);
  Ok();
  EXPECT_FALSE(f().visible);
  EXPECT_FALSE(s().VoiceOn);
}

// OK settles an opening's changes: a Cancel in a later opening takes back only what changed there.
TEST_F(SoundSettings, CancelNeverTakesBackWhatAnEarlierOkKept) {
  ASSERT_TRUE(t.Start());
  Open();
  Toggle(kOptionEffects);
  Ok();
  ASSERT_FALSE(s().EffectsOn);
  // OK clears the change mark, so a later Cancel has nothing to take back for effects.
  EXPECT_FALSE(s().OptionChanged[kOptionEffects]);
  Open();
  Cancel();
  EXPECT_FALSE(s().EffectsOn) << "the change kept with OK stays";
  Open();
  // Cancel turns the music back on here. The next opening is closed with Cancel after no clicks,
  // and it must leave the music on.
  Toggle(kOptionMusic);
  Cancel();
  Open();
  Cancel();
  EXPECT_TRUE(s().MusicOn) << "a second Cancel does not switch the music over again";
  EXPECT_FALSE(s().EffectsOn);
}

}  // namespace
}  // namespace zandorel::testing
