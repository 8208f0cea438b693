#include "CRacSendDlg.h"

#include "CRacPort.h"
#include "GmsgMessages.h"
#include "RacSendWorker.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

CRacSendDlg::CRacSendDlg(CRacPort& port, std::filesystem::path path, QWidget* parent)
    : QDialog(parent), m_port(port), m_path(std::move(path))
{
    setObjectName("CRacSendDlg");
    setWindowTitle(kGmsgTitle);
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                   ~Qt::WindowContextHelpButtonHint);
    m_labelSending = new QLabel("Sending RAC Data ...", this);
    m_labelSending->setObjectName("labelSending");
    m_progress = new QProgressBar(this);
    m_progress->setObjectName("progressSend");
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_labelStatus = new QLabel(this);
    m_labelStatus->setObjectName("labelStatus");
    m_buttonCancel = new QPushButton("Cancel", this);
    m_buttonCancel->setObjectName("buttonCancel");
    m_buttonCancel->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_labelSending);
    layout->addWidget(m_progress);
    layout->addWidget(m_labelStatus);
    layout->addWidget(m_buttonCancel, 0, Qt::AlignHCenter);
    setMinimumWidth(320);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_buttonCancel, &QPushButton::clicked, this, &CRacSendDlg::OnBnClickedCancel);
    // A new window starts a new send.
    m_cancel = 0;
}

CRacSendDlg::~CRacSendDlg()
{
    // The window never goes before its worker: ask it to stop and wait for its last write.
    m_cancel = 1;
    JoinWorker();
}

void CRacSendDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_worker && m_final == 0)
        StartWorker();
}

void CRacSendDlg::StartWorker()
{
    // Posted to the window's queue; the window outlives the worker (its destructor joins it).
    const auto post = [this](int value) {
        QMetaObject::invokeMethod(this, [this, value] { OnNotify(value); }, Qt::QueuedConnection);
    };
    CRacPort* port = &m_port;
    const std::filesystem::path path = m_path;
    std::atomic<int>* cancel = &m_cancel;
    m_worker = QThread::create([port, path, cancel, post] {
        const std::optional<int> final = RacSendFile(*port, path, *cancel, post);
        // The port goes back to the window thread before the last notification, which is the
        // worker's last action: after it the window may close the port.
        port->HandBack();
        if (final)
            post(*final);
    });
    m_worker->setObjectName("RacSendWorker");
    connect(m_worker, &QThread::finished, this, &CRacSendDlg::OnWorkerFinished, Qt::QueuedConnection);
    m_port.TakeOver(m_worker);
    m_worker->start(QThread::NormalPriority);
}

void CRacSendDlg::OnNotify(int value)
{
    if (m_final != 0)
        return;
    emit Notified(value);
    if (value >= 0 && value <= 100) {
        m_labelStatus->setText(QStringLiteral("Sending RAC DATA... %1 %").arg(value));
        m_progress->setValue(value);
        return;
    }
    Finish(value);
}

void CRacSendDlg::OnWorkerFinished()
{
    // A worker that could not open the file ends without a word: the window must still end.
    if (m_final == 0)
        Finish(kRacSendError);
}

void CRacSendDlg::Finish(int final)
{
    m_final = final;
    JoinWorker();
    QDialog::done(final == kRacSendDone ? Accepted : Rejected);
}

void CRacSendDlg::JoinWorker()
{
    if (!m_worker)
        return;
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
}

void CRacSendDlg::OnBnClickedCancel()
{
    m_cancel = 1;
}

void CRacSendDlg::reject()
{
    // Escape: the window stays until the worker has stopped.
    m_cancel = 1;
}

void CRacSendDlg::closeEvent(QCloseEvent* event)
{
    m_cancel = 1;
    event->ignore();
}
