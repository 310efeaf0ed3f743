/*
 * Runs the programs of a list through the machine's converter and collects the resulting commands
 * in one file. ExportFiles feeds lines in through the road, and the commands come back through
 * Write while a convert or flush call is still running. Both sides share the cancel flag, which
 * stops the loop. Progress can be asked in between, as pump gives the machine a turn after each
 * line.
 */
#include "machine/NcExport.h"

#include <algorithm>

#include <QByteArray>
#include <QFileInfo>
#include <QIODevice>

#include "machine/CDataFileReader.h"
#include "machine/CommandText.h"
#include "machine/JobSteps.h"
#include "machine/MachineUi.h"
#include "platform/MessageBoxCodes.h"

namespace {

constexpr unsigned kOutputStoppedId = 6202;
constexpr unsigned kOutputDoneId = 6203;

// A command as one line of the file: its own line end replaced by CR LF.
QByteArray ExportLine(const char* text) {
    QByteArray line(text);
    if (line.endsWith('\n')) {
        line.chop(1);
    }
    line += "\r\n";
    return line;
}

}  // namespace

// The file is the export's only while it runs, however it ends.
void NcExport::Run(const Road& road, const QStringList& files, QIODevice* file) {
    // Setting the file makes the export active, and Write needs the cancel pointer from then on,
    // so both are set before the converter starts and cleared together.
    m_file = file;
    m_cancel = road.cancel;
    m_failed = 0;
    ExportFiles(road, files);
    m_file = nullptr;
    m_cancel = nullptr;
}

void NcExport::ExportFiles(const Road& road, const QStringList& files) {
    // A reference, so that a cancel set by Write in the middle of a conversion is seen by the next
    // test.
    int& cancel = *road.cancel;
    m_name.clear();
    if (road.begin() != 0) {
        return;
    }
    bool convertError = false;
    for (m_fileIndex = 0; m_fileIndex < files.size() && !cancel; ++m_fileIndex) {
        const QString& path = files[m_fileIndex];
        m_name = QFileInfo(path).fileName();
        if (job_steps::IsMissing(path)) {
            if (job_steps::IgnoreMissingFile(m_name)) {
                continue;
            }
            return;
        }
        CDataFileReader reader;
        if (!reader.Open(path)) {
            continue;
        }
        m_percent = 0;
        const std::int64_t length = reader.GetLength();
        std::string line;
        for (;;) {
            // Taken before the read, so the percentage covers the lines already converted and not
            // the one just fetched.
            const std::int64_t before = reader.GetCount();
            const bool more = job_steps::NextNcLine(reader, line);
            m_percent = command_text::ReadPercent(before, length);
            if (!more || cancel) {
                break;
            }
            road.convertLine(line);
            if (road.convertError()) {
                cancel = 1;
                convertError = true;
                break;
            }
            road.pump();
        }
        // The line loop ends in the same way at the end of the file and on a read error; only this
        // test tells them apart.
        if (reader.Failed()) {
            cancel = 1;
            job_steps::ShowReadError(path, reader.ReadError());
            return;
        }
        reader.Close();
        // Commands still held by the look-ahead belong to this program, so they are written before
        // the next one starts. After a cancel they are left out.
        if (!cancel && road.flush() < 0 && road.convertError()) {
            cancel = 1;
            convertError = true;
        }
    }
    if (convertError) {
        return;
    }
    const bool stopped = cancel || m_failed;
    MachineUi::Get().MessageBoxIdType(stopped ? kOutputStoppedId : kOutputDoneId,
                                      platform::kMbOk | platform::kMbIconInformation);
}

// An exported file is cut later as a native file, so it holds exactly the commands that
// streaming the same programs would write to the machine: the same ones are dropped.
void NcExport::Write(const char* text, bool zSpeedOverride) {
    if (!m_file || job_steps::IsDropped(command_text::MatchCommandPrefix(text), zSpeedOverride)) {
        return;
    }
    const QByteArray line = ExportLine(text);
    // A short write counts as a failure too, since it would leave half a command in the file.
    if (m_file->write(line) != line.size()) {
        m_failed = 1;
        *m_cancel = 1;
    }
}

void NcExport::Progress(int count, int& fileNumber, int& fileCount, QString& name,
                        int& percent) const {
    if (m_file && count > 0) {
        fileCount = count;
        // After the last program the index equals the count while the closing box is up: with 3
        // files, min(3, 2) + 1 still shows 3.
        fileNumber = std::min(m_fileIndex, count - 1) + 1;
        name = m_name;
        percent = m_percent;
    } else {
        fileNumber = 0;
        fileCount = 0;
        name.clear();
        percent = 0;
    }
}
