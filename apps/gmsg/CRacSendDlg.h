#pragma once
// The progress window of a send: "Sending RAC Data ...", a progress bar, a status line and
// "Cancel". Showing it starts the send worker on its own thread; the worker's notifications move
// the bar, and its final one closes the window. Cancel (and Escape, and the close box) only asks
// the worker to stop: the window stays until the worker has ended, and the worker's thread is
// joined before the window goes, so the port is never closed under a running write.

#include <QDialog>

#include <atomic>
#include <filesystem>

class CRacPort;
class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

class CRacSendDlg : public QDialog {
    Q_OBJECT

public:
    CRacSendDlg(CRacPort& port, std::filesystem::path path, QWidget* parent = nullptr);
    ~CRacSendDlg() override;

    // The worker's final notification (101, 102 or 103) once the window has closed; 103 also
    // when the worker ended without one (the file could not be opened).
    int FinalNotification() const { return m_final; }

    void reject() override;

signals:
    // Each notification of the worker as the window takes it (for whoever watches the send).
    void Notified(int value);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // One notification of the worker (0-100 progress, 101-103 the end).
    void OnNotify(int value);

private:
    void StartWorker();
    void OnWorkerFinished();
    void OnBnClickedCancel();
    void Finish(int final);
    void JoinWorker();

    CRacPort& m_port;
    std::filesystem::path m_path;
    std::atomic<int> m_cancel{0};
    QThread* m_worker = nullptr;
    int m_final = 0;

    QLabel* m_labelSending = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_labelStatus = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};
