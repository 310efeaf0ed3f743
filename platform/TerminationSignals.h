#ifndef PLATFORM_TERMINATIONSIGNALS_H
#define PLATFORM_TERMINATIONSIGNALS_H

#include <csignal>
#include <iterator>

#include <QObject>

namespace platform {

// The signals that end a session: SIGTERM (logout, shutdown), SIGHUP (the terminal went away)
// and SIGINT (Ctrl+C). The handler does no work: it writes the signal's number into a pipe,
// and the event loop reads it and reports Received. A second signal ends the process at once,
// as if no handler were installed. A signal the process ignores (nohup) stays ignored. One object
// at a time; its destruction restores the handling it found.
class TerminationSignals final : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe or a handler cannot be set up (the signals then keep their default).
    bool Install();

signals:
    void Received(int signal);

private:
    void OnReadable();

    static constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

    int m_pipe[2] = {-1, -1};
    struct sigaction m_previous[std::size(kSignals)]{};
};

}  // namespace platform

#endif
