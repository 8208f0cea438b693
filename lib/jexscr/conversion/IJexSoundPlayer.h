#pragma once
// The four audio operations of the sound screen: open a WAV file, play it from the start
// without waiting, close it, each with the audio system's own error text on failure. The screen
// talks only to this interface, so that it can be tested without an audio device.

#include <QString>

#include <memory>

class IJexSoundPlayer {
public:
    virtual ~IJexSoundPlayer() = default;
    virtual bool Open(const QString& path, QString& error) = 0;
    virtual bool Play(QString& error) = 0;
    virtual bool Close(QString& error) = 0;
};

// The player of Qt Multimedia.
std::unique_ptr<IJexSoundPlayer> JexMakeSoundPlayer();
