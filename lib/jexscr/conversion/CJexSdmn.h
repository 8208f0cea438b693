#pragma once
// The sound screen: up to ten WAV files, slot k becoming the ECR's sound file 700 + k, with
// playback of a listed file, and the existing sound files turned back into WAV files.

#include "ConvFolders.h"
#include "IJexSoundPlayer.h"
#include "SdmnRules.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

class CJexSdmn : public QDialog {
    Q_OBJECT

public:
    // With no player, Qt Multimedia's is used.
    explicit CJexSdmn(QWidget* parent = nullptr, std::unique_ptr<IJexSoundPlayer> player = {});
    ~CJexSdmn() override;

    CSdmnRules& Rules() { return m_rules; }
    bool AddFiles(const QStringList& paths, bool keepPositions);
    QString MessageText() const;
    bool IsPlaying() const { return m_playing; }

    void setVisible(bool visible) override;
    void reject() override;

protected:
    virtual bool OnInitDialog();
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void OnBnClickedButtonSelect();
    void OnBnClickedButtonDelete();
    void OnBnClickedButtonUp();
    void OnBnClickedButtonDown();
    void OnBnClickedButtonPlay();
    void OnBnClickedButtonReverse();
    void OnBnClickedButtonConvert();
    void OnLbnSelchangeListSlots(int row);
    void StopSound();
    void RefreshSlots();
    void SetMessage(const std::string& text);

    CSdmnRules m_rules;
    std::unique_ptr<CConvRunFolder> m_runFolder;
    std::unique_ptr<IJexSoundPlayer> m_player;
    bool m_playing = false;
    bool m_initDone = false;

    QListWidget* m_listSlots = nullptr;
    QPlainTextEdit* m_editMessage = nullptr;
};
