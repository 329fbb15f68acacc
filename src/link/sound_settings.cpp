#include "link/sound_settings.h"

#include "link/lobby_link.h"
#include "media/picture_tables.h"
#include "media/sound.h"

namespace zandorel {

namespace {

// Elements of the window-button picture table. A toggle names what a click will do.
constexpr int kPictureOk = 0;
constexpr int kPictureCancel = 2;
constexpr int kPictureTurnOff = 4;
constexpr int kPictureTurnOn = 5;
constexpr int kPictureBlue = 6;
constexpr int kPictureGreen = 7;

void ShowToggle(Client& c, int option, int element) {
  LoadPicture(c.forms.vosSet.Command2[std::size_t(option)], c.st.pictures.WindowButtonPictureIds, element);
}

bool& Switch(SoundSwitches& s, int option) {
  switch (option) {
    case kOptionMusic: return s.MusicOn;
    case kOptionEffects: return s.EffectsOn;
    case kOptionVoices: return s.VoiceOn;
    default: return s.AltTableBackground;
  }
}

int ToggleFace(Client& c, int option) {
  const bool on = Switch(c.st.sound, option);
  if (option == kOptionBackground) return on ? kPictureGreen : kPictureBlue;
  return on ? kPictureTurnOff : kPictureTurnOn;
}

void LoadSoundSettings(Client& c) {
  VosSetForm& f = c.forms.vosSet;
  if (f.loaded) return;
  LoadSmallWindow(c, f);
  for (Control& b : f.Command1) {
    b.width = 65;
    b.height = 30;
    b.top = 264;
  }
  LoadPicture(f.Command1[0], c.st.pictures.WindowButtonPictureIds, kPictureOk);
  LoadPicture(f.Command1[1], c.st.pictures.WindowButtonPictureIds, kPictureCancel);
  f.Command1[0].left = 28;
  f.Command1[1].left = f.Command1[0].left + 1.4 * f.Command1[0].width;
  for (std::size_t i = 1; i < f.Command2.size(); ++i) {
    f.Command2[i].exists = true;
    f.Command2[i].visible = true;
  }
  for (int i = 0; i < 4; ++i) {
    c.st.sound.OptionChanged[std::size_t(i)] = false;
    Control& toggle = f.Command2[std::size_t(i)];
    const Control& label = f.Image1[std::size_t(i)];
    toggle.width = 65;
    toggle.height = 30;
    toggle.top = label.top + 3;
    toggle.left = label.left + label.width + 20;
    // A toggle names what its click will do, so it opens on the switch as it stands (a device
    // failure may have turned voices off) and the background's on the other colour.
    ShowToggle(c, i, ToggleFace(c, i));
  }
}

void PaintTable(Client& c, const Control& picture) {
  MainForm& m = c.forms.main;
  m.Pic1.picture = picture.picture;
  m.SendToBack(m.Pic1);
}

// Switches one option as its toggle does, without touching its changed flag.
void SwitchOption(Client& c, int option) {
  SoundSwitches& s = c.st.sound;
  switch (option) {
    case kOptionMusic:
      if (s.MusicOn) {
        s.MusicOn = false;
        StopSound(c);
        ShowToggle(c, option, kPictureTurnOn);
      } else {
        s.MusicOn = true;
        PlaySoundFile(c, s.SoundTable[kSoundBackground], true);
        SetSoundVolume(c, kFullVolume);
        ShowToggle(c, option, kPictureTurnOff);
      }
      break;
    case kOptionEffects:
    case kOptionVoices: {
      bool& on = option == kOptionEffects ? s.EffectsOn : s.VoiceOn;
      on = !on;
      ShowToggle(c, option, on ? kPictureTurnOff : kPictureTurnOn);
      break;
    }
    case kOptionBackground:
      // The two table pictures are drawn for the full-scale table only.
      if (c.st.layout.ScaleX != 1.0f) break;
      s.AltTableBackground = !s.AltTableBackground;
      PaintTable(c, s.AltTableBackground ? c.forms.main.pic4 : c.forms.main.pic3);
      ShowToggle(c, option, s.AltTableBackground ? kPictureGreen : kPictureBlue);
      break;
    default: break;
  }
}

}  // namespace

void ToggleSoundSettings(Client& c) {
  VosSetForm& f = c.forms.vosSet;
  if (f.loaded && f.visible) {
    f.visible = false;
    return;
  }
  LoadSoundSettings(c);
  const MainForm& m = c.forms.main;
  f.top = m.top + m.Pic1.top + m.Pic1.height - 1.35 * f.height;
  f.left = m.left + m.Pic1.left + m.Pic1.width - 1.1 * f.width;
  f.visible = true;
}

void OnOptionToggle(Client& c, int option) {
  if (option < 0 || option >= 4) return;
  bool& changed = c.st.sound.OptionChanged[std::size_t(option)];
  changed = !changed;
  SwitchOption(c, option);
}

void OnSoundSettingsButton(Client& c, int button) {
  if (button != 0 && button != 1) return;
  c.forms.vosSet.visible = false;
  // OK keeps what changed and Cancel takes it back; either way this opening's changes are settled,
  // so a later Cancel never takes back what an earlier OK kept.
  for (int i = 0; i < 4; ++i) {
    bool& changed = c.st.sound.OptionChanged[std::size_t(i)];
    if (button == 1 && changed) SwitchOption(c, i);
    changed = false;
  }
}

void InstallSoundSettingsInput(Client& c) {
  c.input.On("VosSet", "Command2", InputKind::Click, [&c](const InputEvent& e) { OnOptionToggle(c, e.index); });
  c.input.On("VosSet", "Command1", InputKind::Click,
             [&c](const InputEvent& e) { OnSoundSettingsButton(c, e.index); });
}

}  // namespace zandorel
