#pragma once
// The ECR simulator: plays an ECR on the Online line (a serial device or pseudo-terminal) or
// the Inline line (TCP), keeping the ECR's files in one folder, so that transfers can be run
// and tested end to end without a till. It can also play an ECR that misbehaves: one that
// takes the connection and never answers, or one that stops answering after some frames.

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

struct EcrSimOptions {
    std::string folder;
    std::string serialDevice;  // Online
    bool tcp = false;          // Inline
    std::string bindAddress = "127.0.0.1";
    std::uint16_t port = 0;  // 0: the system chooses; the port is printed
    std::uint32_t baudRate = 9600;
    long long answerLimit = -1;  // --silent is 0
    unsigned answerDelayMs = 0;  // --answer-delay: a till's pace
    bool durable = false;
    bool rac = false;  // take in RAC packages on the serial line instead of the protocol
    std::string journal;  // MACHINE:YYYYMMDD: a journal data file to hand out

    // False with a message (and the usage) for a command line we cannot take.
    [[nodiscard]] static bool Parse(const std::vector<std::string>& args, EcrSimOptions& options, std::string& message);
    static const char* Usage();
};

class CEcrSimulator {
public:
    explicit CEcrSimulator(EcrSimOptions options) : m_options(std::move(options)) {}
    // Runs until stop is set (SIGTERM) or the serial device goes away; the exit code.
    int Run(const volatile std::sig_atomic_t* stop);

private:
    int RunTcp(const volatile std::sig_atomic_t* stop);
    int RunSerial(const volatile std::sig_atomic_t* stop);
    int RunRac(const volatile std::sig_atomic_t* stop);  // EcrSimRac.cpp

    EcrSimOptions m_options;
};
