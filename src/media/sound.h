// Effects, voices and the background music, one sound at a time through the sound device: a new
// sound stops the one before it, the background loop included.
#pragma once
#include <string>

#include "session/client.h"

namespace zandorel {

// The fixed sound files of SoundTable.
inline constexpr int kSoundBackground = 1;
inline constexpr int kSoundCountdown = 6;
inline constexpr int kFullVolume = 3000;

// The fixed files and the folder of effects and voices, under the program's folder.
void FillSoundPaths(Client& c);
// Opens the sound device; without one VoiceOn falls and the table stays silent.
void InitSound(Client& c);
// Plays a WAV file once or over and over; a file that cannot be played plays nothing.
void PlaySoundFile(Client& c, const std::string& path, bool loop);
void StopSound(Client& c);
// Level 0..3000: 3000 is full volume, each step down a hundredth of a decibel quieter. Other levels,
// and no sound loaded, change nothing.
void SetSoundVolume(Client& c, int level);
// Plays the file half a second from now (the callers' voice plays first, then this replaces it).
void PlayLater(Client& c, const std::string& path);

// An effect ("sys" + three digits + ".wav") or a voice file from the sound folder, at full volume.
// Effects play only while EffectsOn, voices only while VoiceOn.
void PlayEffect(Client& c, const std::string& file);
void PlayVoice(Client& c, const std::string& file);
// A player's voice file: "v", the two voice codes, the sex and
// the voice digit, then the clip number ("03", "04", ...) and ".wav".
std::string VoiceFileName(const PlayerProfile& profile, const std::string& clip);

// Start-up's sound steps, the end's stop, and TimerMusic's tick, installed on the client.
void InstallSound(Client& c);

}  // namespace zandorel
