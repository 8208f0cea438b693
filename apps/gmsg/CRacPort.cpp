#include "CRacPort.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

constexpr qint64 kQueueSize = 4096;
constexpr qint32 kBaudRate = 19200;

} // namespace

CRacPort::CRacPort(QString device)
    : m_device(std::move(device))
{
}

CRacPort::~CRacPort()
{
    Close();
}

bool CRacPort::Open()
{
    if (m_device.isEmpty())
        return false;
    m_serial.setPortName(m_device);
    // Exclusive: Qt Serial Port locks the device against every other user of it.
    if (!m_serial.open(QIODevice::ReadWrite))
        return false;
    m_serial.setReadBufferSize(kQueueSize);
    m_configured = ApplyLineSettings();
    if (!m_configured) {
        Close();
        return false;
    }
    return true;
}

bool CRacPort::ApplyLineSettings()
{
    if (!m_serial.setBaudRate(kBaudRate) || !m_serial.setDataBits(QSerialPort::Data8) ||
        !m_serial.setParity(QSerialPort::NoParity) || !m_serial.setStopBits(QSerialPort::OneStop) ||
        !m_serial.setFlowControl(QSerialPort::NoFlowControl))
        return false;
    // A line without modem control (a pseudo-terminal, some adapters) has no DTR or RTS to
    // raise; the bytes still go out, so that is not a failure to set the line up.
    (void)m_serial.setDataTerminalReady(true);
    (void)m_serial.setRequestToSend(true);
    m_serial.clearError();
    return true;
}

void CRacPort::Close()
{
    if (m_serial.isOpen())
        m_serial.close();
    m_configured = false;
}

bool CRacPort::WritePiece(const char* data, qint64 size)
{
    if (!m_serial.isOpen())
        return false;
    QDeadlineTimer deadline(qint64(m_timeouts.writePerByteMs) * size + m_timeouts.writeConstantMs);
    if (m_serial.write(data, size) != size)
        return false;
    while (m_serial.bytesToWrite() > 0) {
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return false;
        if (!m_serial.waitForBytesWritten(int(left)) && m_serial.bytesToWrite() > 0)
            return false;
        // Nothing is ever read: what the other side sends must not fill the input queue.
        if (m_serial.bytesAvailable() > 0)
            m_serial.skip(m_serial.bytesAvailable());
    }
    return m_serial.error() == QSerialPort::NoError;
}

void CRacPort::Discard()
{
    if (m_serial.isOpen())
        m_serial.clear(QSerialPort::Output);
}

void CRacPort::TakeOver(QThread* worker)
{
    m_home = m_serial.thread();
    m_serial.moveToThread(worker);
}

void CRacPort::HandBack()
{
    if (m_home && m_serial.thread() == QThread::currentThread())
        m_serial.moveToThread(m_home);
}
