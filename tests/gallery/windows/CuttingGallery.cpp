/*
 * Supplies the cutting dialogs with sample NC files, a sample printer and shared machine records,
 * then builds each dialog for the gallery. Job, Settings, Status and DataFolder each hold one
 * function-local static, created on first use and kept until the program ends, so the pointers
 * gathered by Records stay valid while a window is open. The cut and test-cutting dialogs share
 * these records, and a change made through one would be seen by the next.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "dialogs/CCutDlg.h"
#include "dialogs/CExportProgressDlg.h"
#include "dialogs/CStopCuttingDlg.h"
#include "dialogs/CTestCuttingDlg.h"
#include "machine/CCGBase.h"
#include "machine/MachineParam.h"
#include "machine/MachineStatus.h"
#include "platform/printers/printer_list.h"
#include "tests/gallery/Gallery.h"

namespace {

// Three NC programs on disk and a machine object that holds them as its output list.
class SampleJob final : public CCGBase {
public:
    SampleJob() {
        const char* names[] = {"pocket.nc", "contour.nc", "engrave.nc"};
        for (const char* name : names) {
            // The files lie in a QTemporaryDir, which removes them when the job object is
            // destroyed.
            const QString path = m_dir.filePath(QString::fromLatin1(name));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly)) {
                // A small closed path: down to Z-1, round a rectangle of 40 by 25 back to X0 Y0,
                // then up to Z5.
                file.write(
                    "%\r\nO0001 (SAMPLE)\r\nG90 G54 G00 X0 Y0\r\nS12000 M03\r\n"
                    "G00 Z5.000\r\nG01 Z-1.000 F150\r\nG01 X40.000 Y0.000 F600\r\n"
                    "G01 X40.000 Y25.000\r\nG01 X0.000 Y25.000\r\nG01 X0.000 Y0.000\r\n"
                    "G00 Z5.000\r\nM05\r\nM30\r\n%\r\n");
            }
            // The path is listed even if the file could not be opened, so the list has three
            // entries in either case.
            m_files.append(path);
        }
    }
    int GetOutputFileList(QStringList& files) override {
        // Appends to the caller's list without clearing it first.
        files.append(m_files);
        return 0;
    }
    // Accepts a new list but drops it, so the three sample files stay the output list for later
    // windows.
    int SetOutputFileList(const QStringList&, int) override { return 0; }

private:
    QTemporaryDir m_dir;
    QStringList m_files;
};

class SamplePrinters final : public platform::PrinterList {
public:
    bool Enumerate(std::vector<platform::PrinterInfo>& printers) override {
        printers.push_back(
            {"Trelmar KT-316", "Trelmar KT-316", "usb://Trelmar/KT-316?serial=A1", ""});
        return true;
    }
};

SampleJob& Job() {
    static SampleJob job;
    return job;
}

MachineParam& Settings() {
    // The lambda runs once, on the first call; later calls return the same object with whatever it
    // then holds.
    static MachineParam settings = [] {
        MachineParam s;
        s.dwCommandSet = 1;
        s.nRotAxis = 1;
        s.eCoordSys = 3;
        s.szOutputFileListName = "/home/operator/jobs/plate.ofl";
        return s;
    }();
    return settings;
}

MachineStatus& Status() {
    static MachineStatus status;
    return status;
}

QString& DataFolder() {
    static QString folder;
    return folder;
}

MachineRecords Records() {
    return {nullptr, &Settings(), &Status(), &Job()};
}

}  // namespace

GALLERY_WINDOW(cut_dialog, {1012, 1011, 1100, 1101, 1467, 1245, 1246, 1154, 1006, 1008, 1009,
                            1010, 1465, 1464, 1244, 1,    1247, 1248, 1463, 2,    1243}) {
    // Static because the dialog is given its address and outlives this function.
    static SamplePrinters printers;
    return std::make_unique<CCutDlg>(Records(), DataFolder(), &printers);
}

GALLERY_WINDOW(export_progress, {1457, 1456, 1455, 2}) {
    return std::make_unique<CExportProgressDlg>(nullptr);
}

GALLERY_WINDOW(stop_cutting, {1239, 1, 2}) {
    return std::make_unique<CStopCuttingDlg>(nullptr);
}

GALLERY_WINDOW(test_cutting, {1248, 1154, 1251, 1252, 1253, 1254, 1213, 1329, 1334, 1335, 1328,
                              1330, 1331, 1053, 1054, 1157, 1246, 1247}) {
    return std::make_unique<CTestCuttingDlg>(Records());
}
