/*
 * Turns the sound switches into calls on the sound port. Each play first stops the sound still
 * loaded and records in SoundLoaded whether the new one started, and any failed port call clears
 * VoiceOn. InstallSound runs path setup and the background loop at start-up and the stop at the
 * end, and plays PlayLater's pending file on TimerMusic's tick.
 */
#include "media/sound.h"

namespace zandorel {

namespace {

// FillSoundPaths starts at index 1, so the first entry is never read.
constexpr const char* kFixedSounds[] = {"", "majiang.wav", "dapai.wav", "qupai.wav", "xipai.wav", "zhise.wav", "tishi.wav"};

void StartBackground(Client& c) {
  InitSound(c);
  // The loop is gated on VoiceOn, which InitSound has just cleared if the device would not open.
  if (!c.st.sound.VoiceOn) return;
  StopSound(c);
  PlaySoundFile(c, c.st.sound.SoundTable[kSoundBackground], true);
  SetSoundVolume(c, kFullVolume);
}

void OnTimerMusic(Client& c) {
  // Disabled first, so each PlayLater plays its file once.
  c.forms.main.TimerMusic.enabled = false;
  PlaySoundFile(c, c.st.sound.PendingSound, false);
  SetSoundVolume(c, kFullVolume);
}

}  // namespace

void FillSoundPaths(Client& c) {
  SoundSwitches& s = c.st.sound;
  const std::string folder = c.ports.system->ProgramFolder();
  for (std::size_t i = 1; i < s.SoundTable.size(); ++i) s.SoundTable[i] = folder + "/../common/music/" + kFixedSounds[i];
  s.SoundFolder = folder + "/../common/mirtol/";
}

void InitSound(Client& c) {
  if (!c.ports.sound->Open()) c.st.sound.VoiceOn = false;
}

void PlaySoundFile(Client& c, const std::string& path, bool loop) {
  SoundSwitches& s = c.st.sound;
  if (s.SoundLoaded) {
    if (!c.ports.sound->Stop()) s.VoiceOn = false;
    s.SoundLoaded = false;
  }
  if (path.empty()) return;
  s.SoundLoaded = c.ports.sound->Play(path, loop);
}

void StopSound(Client& c) {
  if (!c.st.sound.SoundLoaded) return;
  if (!c.ports.sound->Stop()) c.st.sound.VoiceOn = false;
}

void SetSoundVolume(Client& c, int level) {
  if (level < 0 || level > kFullVolume || !c.st.sound.SoundLoaded) return;
  // Level becomes attenuation: 3000 gives 0, 2000 gives -1000 (10 dB down), and 0 gives -3000.
  if (!c.ports.sound->SetVolume(level - kFullVolume)) c.st.sound.VoiceOn = false;
}

void PlayLater(Client& c, const std::string& path) {
  c.st.sound.PendingSound = path;
  c.forms.main.TimerMusic.enabled = true;
}

void PlayEffect(Client& c, const std::string& file) {
  // Each sound first stops the one before, so a later effect or voice cuts off the background
  // loop.
  if (!c.st.sound.EffectsOn) return;
  PlaySoundFile(c, c.st.sound.SoundFolder + file, false);
  SetSoundVolume(c, kFullVolume);
}

void PlayVoice(Client& c, const std::string& file) {
  if (!c.st.sound.VoiceOn) return;
  PlaySoundFile(c, c.st.sound.SoundFolder + file, false);
  SetSoundVolume(c, kFullVolume);
}

std::string VoiceFileName(const PlayerProfile& profile, const std::string& clip) {
  return "v" + profile.VoiceCodeA + profile.VoiceCodeB + std::to_string(int(profile.Sex)) +
         std::to_string(int(profile.VoiceDigit)) + clip + ".wav";
}

void InstallSound(Client& c) {
  c.soundStartup.push_back([&c] {
    FillSoundPaths(c);
    if (c.st.sound.VoiceOn) StartBackground(c);
  });
  c.soundShutdown.push_back([&c] {
    if (c.st.sound.VoiceOn) StopSound(c);
  });
  c.timers["TimerMusic"] = [&c] { OnTimerMusic(c); };
}

}  // namespace zandorel
