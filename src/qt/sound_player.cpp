/*
 * Keeps one QSoundEffect per cleaned file path, created on first request and reused afterwards.
 * `loading_` counts the effects not yet Ready or in Error, and `preloaded` is emitted when that
 * count reaches zero. Play stops the current effect before starting the next, and only the current
 * one can emit `started`.
 */
#include "qt/sound_player.h"

#include <QAudio>
#include <QDir>
#include <QSoundEffect>
#include <QUrl>

namespace zandorel {

float DeviceVolume(int hundredthsOfDecibel) {
  if (hundredthsOfDecibel >= 0) return 1.0f;
  // Converts to decibels, then to linear: -600 becomes -6 dB, about 0.5.
  return QAudio::convertVolume(float(hundredthsOfDecibel) / 100.0f, QAudio::DecibelVolumeScale,
                               QAudio::LinearVolumeScale);
}

QSoundEffect* SoundPlayer::Effect(const QString& file) {
  // "bin/../common/x.wav" and "common/x.wav" are one file and one decoded sound.
  const QString path = QDir::cleanPath(file);
  auto it = effects_.find(path);
  // A cached effect is returned without counting it as loading again.
  if (it != effects_.end()) return it->second;
  auto* effect = new QSoundEffect(this);
  ++loading_;
  connect(effect, &QSoundEffect::statusChanged, this, [this, effect] {
    const auto status = effect->status();
    if (status == QSoundEffect::Ready || status == QSoundEffect::Error) Settled();
  });
  connect(effect, &QSoundEffect::playingChanged, this, [this, effect] {
    // An effect no longer current (stopped or replaced) never reports `started`.
    if (effect == current_ && effect->isPlaying()) emit started();
  });
  effect->setSource(QUrl::fromLocalFile(path));
  effects_[path] = effect;
  return effect;
}

void SoundPlayer::Settled() {
  // The guard keeps the count from going below zero.
  if (loading_ > 0 && --loading_ == 0) emit preloaded();
}

void SoundPlayer::Preload(const QStringList& files) {
  for (const QString& f : files) Effect(f);
  // When every file was already cached, nothing is loading, so `preloaded` is emitted at once.
  if (loading_ == 0) emit preloaded();
}

void SoundPlayer::Play(const QString& path, bool loop) {
  Stop();
  current_ = Effect(path);
  current_->setLoopCount(loop ? QSoundEffect::Infinite : 1);
  current_->setVolume(1.0f);
  // A file still loading starts as soon as it is ready; one that failed plays nothing.
  current_->play();
}

void SoundPlayer::Stop() {
  if (current_) current_->stop();
  current_ = nullptr;
}

void SoundPlayer::SetVolume(float linear) {
  if (current_) current_->setVolume(linear);
}

}  // namespace zandorel
