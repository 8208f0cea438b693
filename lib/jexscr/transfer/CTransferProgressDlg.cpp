/*
 * A progress window driven from outside: CTransferRunner's timer feeds SetProgress and SetElapsed,
 * then calls Finish and closes it. The Cancel button, the close box and Escape all lead to
 * OnBnClickedCancel, which acts once: it disables the button, says the transfer is stopping and
 * emits CancelRequested. Until Finish has been called, the window refuses to close.
 */
#include "CTransferProgressDlg.h"

#include "JexDisplayText.h"
#include "TransferDialogParts.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

CTransferProgressDlg::CTransferProgressDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName("dialogTransferProgress");
    setWindowTitle("Transfer");
    m_labelAction = TransferLabel("", "labelAction", this);
    m_labelFile = TransferLabel("", "labelFile", this);
    // Plain text shows the file name as it is, never read as rich text; the 44-character minimum
    // gives it room so short names do not shrink the window.
    m_labelFile->setTextFormat(Qt::PlainText);
    m_labelFile->setMinimumWidth(fontMetrics().averageCharWidth() * 44);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName("progressBytes");
    m_progress->setRange(0, 0);  // busy until the line tells how far the file has come
    m_progress->setTextVisible(false);
    m_labelBytes = TransferLabel("", "labelBytes", this);
    m_labelElapsed = TransferLabel("Elapsed: 0:00", "labelElapsed", this);
    m_buttonCancel = TransferPushButton("Cancel", "buttonCancel", this);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_labelElapsed, 1);
    bottom->addWidget(m_buttonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_labelAction);
    layout->addWidget(m_labelFile);
    layout->addWidget(m_progress);
    layout->addWidget(m_labelBytes);
    layout->addLayout(bottom);
    // The window keeps the size its contents ask for, and the operator cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_buttonCancel, &QPushButton::clicked, this, &CTransferProgressDlg::OnBnClickedCancel);
}

void CTransferProgressDlg::SetAction(const QString& action) { m_labelAction->setText(action); }

void CTransferProgressDlg::SetProgress(const TransferProgressInfo& info)
{
    m_labelFile->setText(JexToDisplay(TransferProgressFileText(info)));
    m_labelBytes->setText(QString::fromStdString(TransferProgressBytesText(info)));
    // A negative value means the total is not known: range 0..0 turns the bar into a busy
    // indicator. Otherwise 0..1000 is used, so 250 fills a quarter.
    const int perMille = TransferProgressPerMille(info);
    if (perMille < 0) {
        m_progress->setRange(0, 0);
    } else {
        m_progress->setRange(0, 1000);
        m_progress->setValue(perMille);
    }
}

void CTransferProgressDlg::SetElapsed(std::int64_t milliseconds)
{
    m_labelElapsed->setText(QString::fromStdString(TransferElapsedText(milliseconds)));
}

void CTransferProgressDlg::Finish()
{
    m_finished = true;
}

void CTransferProgressDlg::OnBnClickedCancel()
{
    // A second request is ignored, so CancelRequested is emitted at most once per window.
    if (m_cancelAsked)
        return;
    m_cancelAsked = true;
    m_buttonCancel->setEnabled(false);
    m_labelAction->setText("Stopping the transfer...");
    emit CancelRequested();
}

void CTransferProgressDlg::closeEvent(QCloseEvent* event)
{
    if (m_finished) {
        QDialog::closeEvent(event);
        return;
    }
    // The transfer still runs: closing the window asks it to stop, and the window stays until
    // it has.
    event->ignore();
    OnBnClickedCancel();
}

// QDialog sends Escape here; before Finish it becomes a stop request instead of closing.
void CTransferProgressDlg::reject()
{
    if (m_finished)
        QDialog::reject();
    else
        OnBnClickedCancel();
}
