#pragma once
// The temporary files of saves in progress, removed when SIGINT, SIGTERM or SIGHUP ends the
// program: an interrupted save leaves the folder as it found it. Everything the signal
// handler reads is set up before, so that it only unlinks.

#include <csignal>

// Notes a temporary file by its path, which must stay unchanged until it is forgotten.
// Returns the slot to forget, or -1 when every slot is taken (the file is then left to the
// save's own clean-up, which a signal does not run).
int NoteTemporaryFile(const char* path);
void ForgetTemporaryFile(int slot);

// Holds SIGINT, SIGTERM and SIGHUP back on this thread for its life: a temporary file created
// and noted, or forgotten and removed, under it is noted whenever it exists.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};

// Installs the handler for SIGINT, SIGTERM and SIGHUP: it removes every noted file and ends
// the program by the same signal, as it would have ended without the handler. A signal that
// is ignored (nohup) stays ignored.
void RemoveTemporaryFilesOnSignals();
