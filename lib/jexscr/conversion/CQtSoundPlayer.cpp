#include "IJexSoundPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace {

// Qt Multimedia's player; it is made only when a file is opened, and is given a file only after
// our own check found it playable (a broken file can hang or crash some back-ends).
class CQtSoundPlayer : public IJexSoundPlayer {
public:
    bool Open(const QString& path, QString& error) override
    {
        if (QMediaDevices::defaultAudioOutput().isNull()) {
            error = "There is no audio output device.";
            return false;
        }
        if (!m_player) {
            m_player = std::make_unique<QMediaPlayer>();
            m_output = std::make_unique<QAudioOutput>();
            m_player->setAudioOutput(m_output.get());
        }
        m_player->setSource(QUrl::fromLocalFile(path));
        if (m_player->error() != QMediaPlayer::NoError) {
            error = m_player->errorString();
            return false;
        }
        return true;
    }
    bool Play(QString& error) override
    {
        if (!m_player) {
            error = "No sound is open.";
            return false;
        }
        m_player->setPosition(0);
        m_player->play();
        if (m_player->error() != QMediaPlayer::NoError) {
            error = m_player->errorString();
            return false;
        }
        return true;
    }
    bool Close(QString& error) override
    {
        if (!m_player)
            return true;
        m_player->stop();
        m_player->setSource(QUrl());
        if (m_player->error() != QMediaPlayer::NoError) {
            error = m_player->errorString();
            return false;
        }
        return true;
    }

private:
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_output;
};

} // namespace

std::unique_ptr<IJexSoundPlayer> JexMakeSoundPlayer()
{
    return std::make_unique<CQtSoundPlayer>();
}
