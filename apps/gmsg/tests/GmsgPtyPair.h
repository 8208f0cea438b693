#pragma once
// A pseudo-terminal pair joined by socat, standing in for a serial cable to an ECR: the program
// opens one end by its path, a receiver in the test reads the other. socat is stopped by its
// process id when the pair goes.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

class CGmsgPtyPair {
public:
    CGmsgPtyPair()
    {
        // The device names differ from test to test: the serial port's lock is named after them.
        const QString tag = QFileInfo(m_dir.path()).fileName();
        m_pcEnd = m_dir.filePath("pc" + tag);
        m_ecrEnd = m_dir.filePath("ecr" + tag);
        m_socat.setProgram("socat");
        m_socat.setArguments({"pty,raw,echo=0,link=" + m_pcEnd, "pty,raw,echo=0,link=" + m_ecrEnd});
        m_socat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_socat.start();
        if (!m_socat.waitForStarted(5000)) {
            ADD_FAILURE() << "socat did not start";
            return;
        }
        for (int i = 0; i < 500 && !(QFileInfo::exists(m_pcEnd) && QFileInfo::exists(m_ecrEnd)); ++i)
            QThread::msleep(10);
        m_ready = QFileInfo::exists(m_pcEnd) && QFileInfo::exists(m_ecrEnd);
        if (!m_ready)
            ADD_FAILURE() << "socat made no pseudo-terminals";
    }
    ~CGmsgPtyPair()
    {
        if (m_socat.state() != QProcess::NotRunning) {
            m_socat.terminate();
            if (!m_socat.waitForFinished(3000)) {
                m_socat.kill();
                m_socat.waitForFinished(3000);
            }
        }
    }
    CGmsgPtyPair(const CGmsgPtyPair&) = delete;
    CGmsgPtyPair& operator=(const CGmsgPtyPair&) = delete;

    bool Ready() const { return m_ready; }
    // The end the program opens, and the ECR's end.
    const QString& PcEnd() const { return m_pcEnd; }
    const QString& EcrEnd() const { return m_ecrEnd; }
    QString Folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_pcEnd;
    QString m_ecrEnd;
    QProcess m_socat;
    bool m_ready = false;
};

// Reads the ECR's end on a thread of its own: everything, or at a trickle, or only the first
// bytes, after which it keeps the line open and reads no more.
class CGmsgReceiver {
public:
    struct Options {
        std::size_t stopReadingAfter = SIZE_MAX;  // bytes
        int pauseMs = 0;                          // between reads of at most 256 bytes
    };

    CGmsgReceiver(const QString& device, Options options)
        : m_options(options)
    {
        m_fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0) {
            ADD_FAILURE() << "cannot open " << device.toStdString();
            return;
        }
        m_thread = std::thread([this] { Run(); });
    }
    ~CGmsgReceiver()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CGmsgReceiver(const CGmsgReceiver&) = delete;
    CGmsgReceiver& operator=(const CGmsgReceiver&) = delete;

    // Waits until count bytes came or nothing came for quietMs; returns what came.
    std::string Received(std::size_t count, int quietMs = 1500)
    {
        std::size_t last = SIZE_MAX;
        auto since = std::chrono::steady_clock::now();
        for (;;) {
            const std::size_t now = Size();
            if (now >= count)
                break;
            if (now != last) {
                last = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > std::chrono::milliseconds(quietMs)) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::lock_guard<std::mutex> lock(m_lock);
        return m_bytes;
    }
    std::size_t Size()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_bytes.size();
    }

private:
    void Run()
    {
        char buffer[256];
        while (!m_stop) {
            if (Size() >= m_options.stopReadingAfter) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            pollfd pfd{m_fd, POLLIN, 0};
            if (::poll(&pfd, 1, 20) <= 0)
                continue;
            const std::size_t room = std::min(sizeof buffer, m_options.stopReadingAfter - Size());
            const ssize_t got = ::read(m_fd, buffer, room);
            if (got > 0) {
                std::lock_guard<std::mutex> lock(m_lock);
                m_bytes.append(buffer, std::size_t(got));
            }
            if (m_options.pauseMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(m_options.pauseMs));
        }
    }

    Options m_options;
    int m_fd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::string m_bytes;
};
