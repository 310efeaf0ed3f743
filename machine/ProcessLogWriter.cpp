/*
 * Holds the log writer in use, with a silent one as fallback; Set keeps only the pointer, so an
 * installed writer must outlive its use.
 */
#include "machine/ProcessLogWriter.h"

namespace {

class NoLog final : public ProcessLogWriter {
public:
    void WriteLog(const QString&) override {}
    void WriteLogRaw(const QString&, bool) override {}
};

NoLog g_noLog;
ProcessLogWriter* g_writer = &g_noLog;

}  // namespace

ProcessLogWriter& ProcessLogWriter::Get() {
    return *g_writer;
}

ProcessLogWriter* ProcessLogWriter::Set(ProcessLogWriter* writer) {
    ProcessLogWriter* previous = g_writer;
    g_writer = writer ? writer : &g_noLog;
    return previous;
}
