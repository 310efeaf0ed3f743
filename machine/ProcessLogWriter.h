#ifndef MACHINE_PROCESSLOGWRITER_H
#define MACHINE_PROCESSLOGWRITER_H

#include <QString>

// The process log as the machine layer writes it; the application's log implements it.
// Only the UI thread writes.
class ProcessLogWriter {
public:
    virtual ~ProcessLogWriter() = default;
    // One line: the time of day, a blank, the text, CR LF.
    virtual void WriteLog(const QString& text) = 0;
    // Exactly the text, led by the time of day when asked; the caller supplies line ends.
    virtual void WriteLogRaw(const QString& text, bool withTime) = 0;

    // The writer in use; until the application installs one, lines are dropped.
    static ProcessLogWriter& Get();
    // Installs a writer (null: none) and returns the one it replaces.
    static ProcessLogWriter* Set(ProcessLogWriter* writer);
};

#endif
