/*
 * Takes a list of files through a job on the machine, one after another, or hands the same list to
 * an exporter. Files of the NC command set are read line by line and converted here; others go
 * whole to the machine. The flags in m_flags tie the parts together: outputRunning keeps the line
 * loop and the clock going, and cancel ends the loop and is shared with the export.
 */
#include "machine/JobRunner.h"

#include "machine/CDataFileReader.h"
#include "machine/JobSteps.h"
#include "machine/MachineCodes.h"
#include "machine/MachineParam.h"
#include "machine/MachineStatus.h"

bool JobRunner::IsNc(const MachineParam* settings) {
    return settings && settings->dwCommandSet == kNcCommandSet;
}

// The Cut dialog gives at most 50 files; the settings record has room for the first 50.
void JobRunner::SetList(const QStringList& files, int pauseBetweenFiles, MachineParam* settings) {
    m_pauseBetweenFiles = pauseBetweenFiles;
    m_files = files;
    if (settings) {
        // Every slot is written, so names left from a longer earlier list are emptied. With 3
        // files, slots 0 to 2 are filled and the rest become empty strings, which LoadList skips.
        for (std::size_t slot = 0; slot < settings->saOutputFileList.size(); ++slot) {
            settings->saOutputFileList[slot] =
                slot < static_cast<std::size_t>(files.size())
                    ? files[static_cast<qsizetype>(slot)].toStdString()
                    : std::string();
        }
    }
}

void JobRunner::LoadList(const MachineParam& settings) {
    m_files.clear();
    for (const std::string& file : settings.saOutputFileList) {
        if (!file.empty()) {
            m_files.append(QString::fromStdString(file));
        }
    }
}

void JobRunner::UpdateOutputTime() {
    // Outside a job the hours and minutes keep their last values, so the time of a finished job
    // can still be read.
    if (m_flags.outputRunning) {
        job_steps::OutputTime(m_startS, m_flags.hours, m_flags.minutes);
    }
}

int JobRunner::Run(Machine& machine, const MachineParam* settings, MachineStatus* status) {
    if (m_files.isEmpty()) {
        return 0;
    }
    const bool nc = IsNc(settings);
    if (status) {
        status->workOffsetCode = nc ? job_steps::NcWorkOffsetCode(*settings) : 0;
    }
    int result = 0;
    // When the job is refused, result holds the value to return, and neither the running flag nor
    // EndJob comes into play.
    if (!machine.BeginJob(nc, result)) {
        return result;
    }
    // A copy: the list may be replaced while the job dispatches events.
    const QStringList files = m_files;
    m_flags.hours = 0;
    m_flags.minutes = 0;
    m_startS = job_steps::NowSeconds();
    m_flags.outputRunning = 1;
    for (const QString& path : files) {
        if (machine.MachineLost()) {
            break;
        }
        const job_steps::FileStep step = job_steps::AskBeforeFile(
            m_pauseBetweenFiles != 0, path, [&machine] { return machine.JobOver(); });
        if (step == job_steps::FileStep::EndOutput) {
            break;
        }
        if (step == job_steps::FileStep::Skip) {
            // A skipped file gets no FinishFile, since nothing of it was sent.
            continue;
        }
        if (nc) {
            RunNcFile(machine, path);
        } else {
            machine.SendNativeFile(path);
        }
        machine.FinishFile();
        if (machine.JobOver()) {
            break;
        }
    }
    // Every way out of the loop arrives here, so each job that BeginJob accepted is closed by
    // EndJob.
    m_flags.outputRunning = 0;
    return machine.EndJob(nc);
}

void JobRunner::RunNcFile(Machine& machine, const QString& path) {
    CDataFileReader reader;
    if (!reader.Open(path)) {
        return;
    }
    std::string line;
    // The line is read before the flags are tested, so a cancel set during the previous round
    // drops the line just read unconverted.
    while (job_steps::NextNcLine(reader, line) && !m_flags.cancel && m_flags.outputRunning) {
        machine.ConvertJobLine(line);
        UpdateOutputTime();
        if (machine.ConverterFailed()) {
            m_flags.cancel = 1;
            break;
        }
        if (!machine.PumpBetweenLines()) {
            break;
        }
    }
    // The loop ends alike at the end of the file and on a read error; only the reader can tell
    // them apart.
    if (reader.Failed()) {
        machine.AbortJob();
        job_steps::ShowReadError(path, reader.ReadError());
    }
    // Closing resets the reader's error, so it has to follow the check above.
    reader.Close();
    // The flush pushes out what the converter still holds and is left out once the job is over. A
    // negative result alone does not cancel; the converter must report a failure too.
    if (!machine.JobOver() && machine.FlushJobConverter() < 0 && machine.ConverterFailed()) {
        m_flags.cancel = 1;
    }
}

// The file starts in the work offset that cutting the same programs would start in.
void JobRunner::Export(Machine& machine, const MachineParam* settings, MachineStatus* status,
                       QIODevice* file) {
    if (m_files.isEmpty() || !IsNc(settings)) {
        return;
    }
    if (status) {
        status->workOffsetCode = job_steps::NcWorkOffsetCode(*settings);
    }
    // A copy: the list may be replaced while the export dispatches events.
    const QStringList files = m_files;
    // The callbacks hold machine by reference, and cancel is passed by address so that a change
    // made while events are dispatched is seen by the export. Unlike in RunNcFile, the result of
    // PumpBetweenLines is dropped here.
    m_export.Run({[&machine] { return machine.BeginConverter(); },
                  [&machine](const std::string& line) { machine.ConvertJobLine(line); },
                  [&machine] { return machine.FlushJobConverter(); },
                  [&machine] { return machine.ConverterFailed(); },
                  [&machine] { machine.PumpBetweenLines(); }, &m_flags.cancel},
                 files, file);
}

void JobRunner::Progress(const MachineParam* settings, int& fileNumber, int& fileCount,
                         QString& name, int& percent) const {
    // For any other command set the count passed on is 0, as Export does nothing for those.
    m_export.Progress(IsNc(settings) ? static_cast<int>(m_files.size()) : 0, fileNumber, fileCount,
                      name, percent);
}
