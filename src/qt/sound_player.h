// The sound device's own thread: plays one WAV file at a time with Qt Multimedia, every file of the
// sound set decoded ahead so that a sound starts without a load. The table's thread only posts to
// it and never waits on the device.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <map>

class QSoundEffect;

namespace zandorel {

// The device's linear volume (0..1) for an attenuation in hundredths of a decibel: 0 is 1.0,
// -600 about one half, -2000 one tenth, -3000 about 0.032. A positive attenuation is full volume.
float DeviceVolume(int hundredthsOfDecibel);

class SoundPlayer : public QObject {
  Q_OBJECT
 public:
  // These run on the player's thread (the port posts them there).
  // Decodes the files ahead; `preloaded` follows once each is ready or has failed.
  void Preload(const QStringList& files);
  // Stops the sound playing, then plays this one at full volume, once or over and over.
  void Play(const QString& path, bool loop);
  void Stop();
  void SetVolume(float linear);

 signals:
  // The device has started the sound asked for last.
  void started();
  void preloaded();

 private:
  QSoundEffect* Effect(const QString& file);
  void Settled();

  std::map<QString, QSoundEffect*> effects_;  // children of the player, one per file
  QSoundEffect* current_ = nullptr;
  int loading_ = 0;
};

}  // namespace zandorel
