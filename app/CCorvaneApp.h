#pragma once

#include <array>
#include <memory>
#include <string>

#include <QString>
#include <QStringList>
#include <QTimer>

#include "app/AppFolders.h"
#include "app/ProcessLog.h"
#include "platform/NamedLock.h"

class CDocumentBase;
class CMainFrame;
class QWidget;

namespace platform {
class PowerService;
}

// Where start-up finds the system: the program's file, the user's data and configuration
// folders and the folder of per-user lock files. Tests give their own.
struct AppEnvironment {
    std::string programPath;
    std::string dataHome;
    std::string runtimeFolder;  // empty: the configuration folder holds the lock
};
AppEnvironment SystemEnvironment();

// The application object: one copy of the program per user, its folders, process log and
// application profile, the system kept awake, the main window with its document, the message
// boxes and the version strings.
class CCorvaneApp final {
public:
    CCorvaneApp(AppEnvironment environment, platform::PowerService& power,
                std::unique_ptr<CDocumentBase> document);
    ~CCorvaneApp();

    // The one application object while it lives.
    static CCorvaneApp* Get();

    // Start: false ends the program (a second copy, a lock that cannot be made, or no
    // document); ExitInstance then runs. A run whose document was not closed saves the
    // document's settings at its exit.
    bool InitInstance();
    // 1 when start-up ended on a failure the operator was told of (ReportFailure), else 0.
    int ExitInstance();

    // Something the run needs (a folder, a lock) could not be made: a message box and the same
    // text on stderr. A start-up that then ends makes the program end with status 1.
    void ReportFailure(const QString& text);

    // The session ends (logout, shutdown, a terminating signal): the main window is closed as
    // the operator closes it, so the close sequence runs. When the program has not ended within
    // kSessionEndMs (a wait or a dialog the sequence cannot close), the settings and the
    // profile are saved, the exit is logged and the process ends; while the program is still
    // starting, that happens at once, without the settings, which are still those of the file.
    void EndSession();
    static constexpr int kSessionEndMs = 5000;

    bool LoadAppProfile();
    bool SaveAppProfile();

    void OnFileOpen();
    void OnAppAbout();

    void SetWindowOrigin(int left, int top);

    // Message boxes with the caption "Corvane", owned by the main window.
    void MessageBoxId(unsigned stringId);
    void MessageBoxText(const QString& text);
    int MessageBoxIdType(unsigned stringId, unsigned type);
    int MessageBoxIdTypeHelp(unsigned stringId, unsigned type, unsigned helpId);
    int MessageBoxTextType(const QString& text, unsigned type);
    int MessageBoxCaption(const QString& caption, const QString& text, unsigned type);

    void SetProgramVersion(const QString& version) { m_versions[0] = version; }
    void SetDevIoVersion(const QString& version) { m_versions[1] = version; }
    void SetConverterVersion(const QString& version) { m_versions[2] = version; }
    void SetFirmwareVersion(const QString& version) { m_versions[3] = version; }
    void SetBooterVersion(const QString& version) { m_versions[4] = version; }
    const std::array<QString, 5>& Versions() const { return m_versions; }

    void WriteLog(const std::string& text) { m_log.WriteLog(text); }
    void WriteLogRaw(const std::string& text, bool withTime) { m_log.WriteLogRaw(text, withTime); }

    CAppFolders& Folders() { return m_folders; }
    CProcessLog& Log() { return m_log; }
    CMainFrame* MainFrame() const { return m_frame.get(); }
    CDocumentBase& Document() const { return *m_document; }
    const std::string& GetProgramFolder() const { return m_folders.GetProgramFolder(); }

    int bInch = 0;
    QString szOpen, szData, szParam, szFirm, szBoot, szSysRep;
    struct {
        int left = 0, top = 0, right = 0, bottom = 0;
    } windowRect;  // as read from the profile
    QStringList recentFiles;

    static constexpr int kRecentFiles = 8;

private:
    [[noreturn]] void EndNow();
    void AddToRecentFileList(const QString& path);
    QWidget* Owner() const;

    AppEnvironment m_environment;
    platform::PowerService& m_power;
    std::unique_ptr<CDocumentBase> m_document;
    std::unique_ptr<CMainFrame> m_frame;
    CAppFolders m_folders;
    CProcessLog m_log;
    platform::NamedLock m_instanceLock;
    bool m_secondInstance = false;
    bool m_noInstanceLock = false;  // the lock could not be made: nothing was started
    bool m_failureReported = false;
    bool m_keptAwake = false;
    bool m_running = false;  // InitInstance has returned true
    bool m_sessionEnding = false;
    QTimer m_sessionEndLimit;
    int m_originLeft = 0;
    int m_originTop = 0;
    std::array<QString, 5> m_versions;
};
