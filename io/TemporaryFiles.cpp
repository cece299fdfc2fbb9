#include "TemporaryFiles.h"

#include <unistd.h>

#include <pthread.h>

#include <atomic>
#include <csignal>

namespace {

// More than the jobs that can save at once.
constexpr int Slots = 128;
std::atomic<const char*> noted[Slots];

extern "C" void RemoveAndEnd(int signal) {
    for (auto& slot : noted) {
        if (const char* path = slot.exchange(nullptr)) ::unlink(path);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

SignalsHeld::SignalsHeld() {
    sigset_t ending;
    ::sigemptyset(&ending);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaddset(&ending, signal);
    ::pthread_sigmask(SIG_BLOCK, &ending, &previous_);
}

SignalsHeld::~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

int NoteTemporaryFile(const char* path) {
    for (int i = 0; i < Slots; ++i) {
        const char* empty = nullptr;
        if (noted[i].compare_exchange_strong(empty, path)) return i;
    }
    return -1;
}

void ForgetTemporaryFile(int slot) {
    if (slot >= 0 && slot < Slots) noted[slot].store(nullptr);
}

void RemoveTemporaryFilesOnSignals() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        ::sigaction(signal, nullptr, &current);
        if (current.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = RemoveAndEnd;
        ::sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}
