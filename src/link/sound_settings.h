// The sound settings window VosSet: four options switched on and off at once (music, effects,
// voices, the table's background), kept by OK and taken back by Cancel.
#pragma once
#include "session/client.h"

namespace zandorel {

inline constexpr int kButtonSettings = 3;
inline constexpr int kOptionMusic = 0;
inline constexpr int kOptionEffects = 1;
inline constexpr int kOptionVoices = 2;
inline constexpr int kOptionBackground = 3;

// The settings table button: opens the window near the lower right corner of the table, or hides
// it when it shows.
void ToggleSoundSettings(Client& c);
// A toggle (Command2): switches the option and remembers that it changed.
void OnOptionToggle(Client& c, int option);
// OK (0) or Cancel (1): hides the window; Cancel switches back every option marked as changed.
void OnSoundSettingsButton(Client& c, int button);

void InstallSoundSettingsInput(Client& c);

}  // namespace zandorel
