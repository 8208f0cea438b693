#pragma once
// The window shown while a transfer runs: what is being done, the file being moved, its bytes
// so far where the line can tell them, the time since the transfer began, and "Cancel", which
// asks the transfer to stop. Closing the window or Escape asks the same; the window goes only
// when the transfer is over (CTransferRunner closes it).

#include "TransferProgressRules.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class CTransferProgressDlg : public QDialog {
    Q_OBJECT
public:
    explicit CTransferProgressDlg(QWidget* parent = nullptr);

    void SetAction(const QString& action);
    void SetProgress(const TransferProgressInfo& info);
    void SetElapsed(std::int64_t milliseconds);
    // Lets the window close (the transfer is over).
    void Finish();
    bool CancelAsked() const { return m_cancelAsked; }

signals:
    void CancelRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void OnBnClickedCancel();

    QLabel* m_labelAction = nullptr;
    QLabel* m_labelFile = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_labelBytes = nullptr;
    QLabel* m_labelElapsed = nullptr;
    QPushButton* m_buttonCancel = nullptr;
    bool m_cancelAsked = false;
    bool m_finished = false;
};
