// Jex_EcrSim: the ECR simulator (see CEcrSimulator.h and the README).

#include "CEcrSimulator.h"

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {
// Set by OnStop and passed to Run by address so the simulator can notice a stop request;
// sig_atomic_t keeps the handler's write async-signal-safe.
volatile std::sig_atomic_t g_stop = 0;
void OnStop(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
    EcrSimOptions options;
    std::string message;
    if (!EcrSimOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), options, message)) {
        std::fprintf(stderr, "Jex_EcrSim: %s\n%s", message.c_str(), EcrSimOptions::Usage());
        return 2;
    }
    struct sigaction action {};
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // A write to a closed peer then fails with EPIPE instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    return CEcrSimulator(std::move(options)).Run(&g_stop);
}
