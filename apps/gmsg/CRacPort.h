#pragma once
// The serial port of one send command: opened exclusively, set to 19200 baud, 8 data bits, no
// parity, one stop bit, no flow control, DTR and RTS on, and closed when the command ends. Each
// write of a piece is bounded by its time-out (100 ms per byte plus 5000 ms), so that an ECR
// that stops taking data ends the send instead of hanging it. The port is never read; what the
// other side sends is dropped.
//
// It is opened on the window thread and written by the send worker: the worker takes the port
// over for the send (TakeOver) and hands it back before it ends (HandBack).

#include "RacSendWorker.h"

#include <QSerialPort>
#include <QString>

class QThread;

class CRacPort : public IRacLine {
public:
    struct Timeouts {
        int writePerByteMs = 100;
        int writeConstantMs = 5000;
    };

    explicit CRacPort(QString device);
    ~CRacPort() override;
    CRacPort(const CRacPort&) = delete;
    CRacPort& operator=(const CRacPort&) = delete;

    // Opens and sets up the line; false when the device cannot be opened or the line settings
    // cannot be applied (the port is then closed again).
    [[nodiscard]] bool Open();
    void Close();
    bool IsOpen() const { return m_serial.isOpen(); }
    bool IsConfigured() const { return m_configured; }
    const QString& Device() const { return m_device; }

    void SetTimeouts(Timeouts timeouts) { m_timeouts = timeouts; }

    bool WritePiece(const char* data, qint64 size) override;
    // Drops what was handed to the port and not yet sent (after a cancel or a failed write).
    void Discard() override;

    // The worker thread takes the port for the send and gives it back to the thread that opened it.
    void TakeOver(QThread* worker);
    void HandBack();

private:
    bool ApplyLineSettings();

    QString m_device;
    QSerialPort m_serial;
    QThread* m_home = nullptr;
    Timeouts m_timeouts;
    bool m_configured = false;
};
