#ifndef MACHINE_JOBRUNNER_H
#define MACHINE_JOBRUNNER_H

#include <cstdint>
#include <string>

#include <QString>
#include <QStringList>

#include "machine/NcExport.h"

class MachineParam;
class MachineStatus;
class QIODevice;

// The road of a cutting job, the same for the real and the simulated machine: the list of
// files, the files in order with the questions between them, an NC program line by line
// through the converter, the export into one native file, the progress, the output time and
// the end of the job. A machine supplies only what differs: how a file's commands reach it
// and how its state is read.
class JobRunner final {
public:
    class Machine {
    public:
        // Readies the machine and its converter for a job of NC programs or of native files;
        // false when the job cannot start, result then being the operation's.
        virtual bool BeginJob(bool nc, int& result) = 0;
        // Readies the converter for an export; 0 when it is (its first commands go into the
        // file).
        virtual int BeginConverter() = 0;
        // One NC line; its commands reach the machine, or the file while an export runs.
        virtual void ConvertJobLine(const std::string& line) = 0;
        // What the converter's look-ahead holds, converted; < 0 after a converter error.
        virtual int FlushJobConverter() = 0;
        virtual bool ConverterFailed() = 0;
        // Events between two lines; false ends the file.
        virtual bool PumpBetweenLines() = 0;
        virtual void SendNativeFile(const QString& path) = 0;
        // After a file: until the machine has done it, or the job has ended.
        virtual void FinishFile() = 0;
        // A file that could not be read ends the job.
        virtual void AbortJob() = 0;
        // Cancelled, stopped (by the operator or by the machine itself), no longer running, or
        // the machine lost.
        virtual bool JobOver() = 0;
        // The machine was lost: no further file is started.
        virtual bool MachineLost() = 0;
        // Cancelled or stopped, by the operator or by the machine itself.
        virtual bool JobEnded() const = 0;
        // The job's result, once it has ended.
        virtual int EndJob(bool nc) = 0;

    protected:
        ~Machine() = default;
    };

    // The machine's own flags that a job reads and sets.
    struct Flags {
        int& cancel;
        int& outputRunning;
        int& hours;  // since the job started
        int& minutes;
    };

    explicit JobRunner(Flags flags) : m_flags(flags) {}

    // The files, the first 50 kept also in the settings' slots.
    void SetList(const QStringList& files, int pauseBetweenFiles, MachineParam* settings);
    // The settings' files, in order.
    void LoadList(const MachineParam& settings);
    const QStringList& List() const { return m_files; }

    // Runs the list: the NC programs of the NC command set through the converter, else the
    // native files as they stand; the machine's result, 0 for an empty list.
    int Run(Machine& machine, const MachineParam* settings, MachineStatus* status);
    // The NC programs of the list into one native command file; nothing for an empty list or
    // the native command set.
    void Export(Machine& machine, const MachineParam* settings, MachineStatus* status,
                QIODevice* file);
    bool Exporting() const { return m_export.Active(); }
    // The converter road of a job's lines and of Test Cutting's blocks alike: once the job has
    // ended nothing more of it is converted or sent. An export is no job on the machine.
    bool TakesLines(const Machine& machine) const {
        return m_export.Active() || !machine.JobEnded();
    }
    // While exporting: the command as one line of the file.
    void WriteExported(const char* text, bool zSpeedOverride) {
        m_export.Write(text, zSpeedOverride);
    }
    void Progress(const MachineParam* settings, int& fileNumber, int& fileCount, QString& name,
                  int& percent) const;
    // While the job runs.
    void UpdateOutputTime();

    static bool IsNc(const MachineParam* settings);

private:
    void RunNcFile(Machine& machine, const QString& path);

    Flags m_flags;
    QStringList m_files;  // full paths
    int m_pauseBetweenFiles = 0;
    std::int64_t m_startS = 0;
    NcExport m_export;
};

#endif
