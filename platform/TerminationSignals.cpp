/*
 * Carries termination signals into the Qt event loop through a non-blocking pipe. Install opens
 * the pipe, sets the globals the handler reads and only then sets the handlers; OnSignal writes
 * the signal number, and the notifier on the read end has OnReadable emit it. The globals belong
 * to the whole process, not to an object.
 */
#include "platform/TerminationSignals.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace platform {
namespace {

volatile std::sig_atomic_t g_received = 0;
volatile std::sig_atomic_t g_writeFd = -1;

// Only async-signal-safe calls here.
extern "C" void OnSignal(int signal) {
    if (g_received != 0) {
        // The operator or the system insists: end now, as the default handling does.
        std::signal(signal, SIG_DFL);
        // The signal stays blocked while its own handler runs, so the default action strikes when
        // this handler returns.
        std::raise(signal);
        return;
    }
    g_received = signal;
    // The write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_writeFd, &byte, 1);
    errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {}

TerminationSignals::~TerminationSignals() {
    if (m_pipe[0] < 0) {
        return;
    }
    // Handlers go back first, so that OnSignal no longer runs for these signals once the pipe is
    // closed.
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], &m_previous[i], nullptr);
    }
    g_writeFd = -1;
    g_received = 0;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

bool TerminationSignals::Install() {
    if (m_pipe[0] >= 0) {
        return true;
    }
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_pipe[0] = m_pipe[1] = -1;
        return false;
    }
    g_received = 0;
    g_writeFd = m_pipe[1];
    auto* notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignals::OnReadable);
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    bool ok = true;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        ok = ::sigaction(kSignals[i], nullptr, &m_previous[i]) == 0 && ok;
        // A signal the process was started to ignore (nohup) stays ignored.
        if (m_previous[i].sa_handler != SIG_IGN) {
            ok = ::sigaction(kSignals[i], &action, nullptr) == 0 && ok;
        }
    }
    return ok;
}

void TerminationSignals::OnReadable() {
    unsigned char byte = 0;
    // The read end does not block, so the loop ends when the pipe is empty.
    while (::read(m_pipe[0], &byte, 1) == 1) {
        emit Received(byte);
    }
}

}  // namespace platform
