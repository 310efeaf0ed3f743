#ifndef MACHINE_NCEXPORT_H
#define MACHINE_NCEXPORT_H

#include <functional>
#include <string>

#include <QString>
#include <QStringList>

class QIODevice;

// The export of NC programs into one native command file, one command per line, the same on
// the real and the simulated machine: while it runs, the machine's converter callback hands
// every command to Write instead of the machine.
class NcExport final {
public:
    // What the export needs of the machine that runs it.
    struct Road {
        std::function<int()> begin;  // readies the converter for a job; 0 when it is
        std::function<void(const std::string&)> convertLine;
        std::function<int()> flush;  // what the look-ahead holds; < 0 on a converter error
        std::function<bool()> convertError;
        std::function<void()> pump;
        int* cancel = nullptr;  // the machine's cancel flag
    };

    // Converts the programs of the list into the file and tells the operator how it ended
    // (a converter error has been shown already).
    void Run(const Road& road, const QStringList& files, QIODevice* file);
    bool Active() const { return m_file != nullptr; }
    // While active: the command as one line of the file, unless the machine would drop it; a
    // failed write cancels the export.
    void Write(const char* text, bool zSpeedOverride);
    // The file being converted, of count, while an export runs; zeros and no name otherwise.
    void Progress(int count, int& fileNumber, int& fileCount, QString& name, int& percent) const;

private:
    void ExportFiles(const Road& road, const QStringList& files);

    QIODevice* m_file = nullptr;
    int* m_cancel = nullptr;  // the road's, while active
    int m_failed = 0;
    int m_fileIndex = 0;
    QString m_name;  // without folder
    int m_percent = 0;
};

#endif
