// Whether a file is a WAV the sound device can play: RIFF/WAVE with a PCM format of 8 or 16 bits.
#pragma once
#include <string>

namespace zandorel {

// Reads only the chunk headers up to the format chunk; false for a missing, short or other file.
bool IsPlayableWav(const std::string& path);

}  // namespace zandorel
