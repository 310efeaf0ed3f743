/*
 * Runs the program from lock to exit. InitInstance takes the per-user lock, sets up folders and
 * log, loads the profile, builds the main window and lets the document start; ExitInstance saves
 * the profile and releases the lock last. EndSession closes the window under a time limit, and
 * EndNow ends the process when that limit runs out. The flags m_running, m_secondInstance and
 * m_noInstanceLock tell ExitInstance how far the start came and so what there is to save.
 */
#include "app/CCorvaneApp.h"

#include <cstdlib>

#include <QApplication>

#include "app/CAboutDlg.h"
#include "app/CDocumentBase.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "app/ProfileStore.h"
#include "app/StringIds.h"
#include "platform/ErrorLine.h"
#include "platform/FileDialogService.h"
#include "platform/Folders.h"
#include "platform/MessageBoxCodes.h"
#include "platform/MessageBoxService.h"
#include "platform/PowerService.h"
#include "platform/StringTable.h"

namespace {

// Set by the constructor and cleared by the destructor; it owns nothing, and Get returns null
// outside that span.
CCorvaneApp* g_app = nullptr;

// The order must match the member arrays in LoadAppProfile and SaveAppProfile, which pair keys and
// members by index.
const char* const kFolderKeys[] = {"szOpen", "szData", "szParam", "szFirm", "szBoot", "szSysRep"};
const char* const kRecentSection = "Recent File List";

// The window keeps its origin on the screen.
int Clamp(int value, int high) {
    return value < 0 ? 0 : value > high ? high : value;
}

}  // namespace

AppEnvironment SystemEnvironment() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A runtime folder that is unset or not an absolute path counts as none, which moves the lock
    // to the configuration folder.
    return {platform::ProgramPath(), platform::DataHome(),
            runtime && runtime[0] == '/' ? runtime : ""};
}

CCorvaneApp::CCorvaneApp(AppEnvironment environment, platform::PowerService& power,
                         std::unique_ptr<CDocumentBase> document)
    : m_environment(std::move(environment)), m_power(power), m_document(std::move(document)) {
    g_app = this;
    m_sessionEndLimit.setSingleShot(true);
    QObject::connect(&m_sessionEndLimit, &QTimer::timeout, [this] { EndNow(); });
    // The timer, a member, is the context: the connection ends with this object.
    QObject::connect(&m_power, &platform::PowerService::SessionEnding, &m_sessionEndLimit,
                     [this] { EndSession(); });
}

CCorvaneApp::~CCorvaneApp() {
    g_app = nullptr;
}

CCorvaneApp* CCorvaneApp::Get() {
    return g_app;
}

bool CCorvaneApp::InitInstance() {
    // One copy per user: a lock in the user's runtime folder (or configuration folder). Only a
    // second copy ends silently; a lock that cannot be made is told.
    m_secondInstance = false;
    m_noInstanceLock = false;
    m_failureReported = false;
    const std::string lockFolder = m_environment.runtimeFolder.empty()
                                       ? platform::ParentFolder(AppProfilePath())
                                       : m_environment.runtimeFolder;
    const std::string lockName = platform::LoadString(ids::kInstanceName).toStdString() + ".lock";
    if (!platform::CreateFolder(lockFolder) ||
        !m_instanceLock.Create(platform::JoinPath(lockFolder, lockName))) {
        m_noInstanceLock = true;
        ReportFailure(lockFolder.empty() ? platform::LoadString(ids::kNoHomeLockFolder)
                                         : platform::LoadString(ids::kLockFolderFailed)
                                               .arg(QString::fromStdString(lockFolder)));
        return false;
    }
    if (!m_instanceLock.Wait(0)) {
        m_secondInstance = true;
        return false;
    }

    // A missing data or process-log folder is only told on stderr and the start goes on. When the
    // Id folder alone fails nothing is said here; CreateIndividualFolder fails later, once a
    // machine needs its folder.
    if (!m_folders.SetupFolders(m_environment.programPath, m_environment.dataHome) &&
        m_folders.GetProcessLogFolder().empty()) {
        const std::string& failed = m_folders.GetFailedFolder();
        platform::WriteErrorLine(
            failed.empty()
                ? platform::LoadString(ids::kNoHomeProcessLog)
                : platform::LoadString(ids::kProcessLogFailed).arg(QString::fromStdString(failed)));
    }
    for (const std::string& file : m_log.OpenProcessLog(m_folders.GetProcessLogFolder())) {
        MessageBoxText(QString::fromStdString(file));
    }
    m_log.WriteLog("CCorvaneApp::Start Corvane");

    m_keptAwake = m_power.KeepAwake();
    if (!m_keptAwake) {
        m_log.WriteLog("\tSetThreadExecutionState() was returned NULL");
    }
    // Has to come before the window is set up, since windowRect gives its first geometry.
    LoadAppProfile();
    m_versions = {};

    // The window exists before the document starts, because the document may use it as a parent
    // while it connects.
    m_frame = std::make_unique<CMainFrame>();
    m_frame->PreCreateWindow(QRect(windowRect.left, windowRect.top,
                                   windowRect.right - windowRect.left,
                                   windowRect.bottom - windowRect.top));
    m_frame->OnCreate();
    m_frame->SetDocument(m_document.get());
    QObject::connect(&m_power, &platform::PowerService::PowerBroadcast, m_frame.get(),
                     [frame = m_frame.get()](unsigned event) { frame->OnPowerBroadcast(event); });
    platform::CommandRouter& router = m_frame->Router();
    router.SetHandler(cmd::kAppAbout, [this] { OnAppAbout(); });
    router.SetHandler(cmd::kFileOpen, [this] { OnFileOpen(); });
    router.SetHandler(cmd::kFileNew, [this] {
        if (m_document->OnNewDocument()) {
            m_document->OnInitialUpdate();
        }
    });
    router.SetHandler(cmd::kAppExit, [this] { m_frame->close(); });

    if (!m_document->OnNewDocument()) {
        return false;
    }
    m_document->OnInitialUpdate();
    // Shown only now because the document may have called SetWindowOrigin while it connected; the
    // limits keep the origin within 0 to 1000 across and 0 to 600 down.
    m_frame->ShowAt(QPoint(Clamp(m_originLeft, 1000), Clamp(m_originTop, 600)));
    m_running = true;
    return true;
}

int CCorvaneApp::ExitInstance() {
    m_sessionEndLimit.stop();
    // Taken before m_running is cleared: a failure reported during a run that had started leaves
    // the status 0.
    const int status = !m_running && m_failureReported ? 1 : 0;
    // A run that ends without its close sequence (a session end that could not wait for it, or
    // an event loop ended from outside) still keeps its settings.
    if (m_running && !m_document->IsClosed()) {
        m_document->SaveSettings();
    }
    m_running = false;
    // A second copy, or one without its lock, has loaded nothing and saves nothing: the profile
    // stays as the copy that runs keeps it.
    if (m_secondInstance || m_noInstanceLock) {
        return status;
    }
    // Saved before the last log line, because a failed save may log too, and before the lock is
    // released, so that no new copy reads the profile while it is being written.
    SaveAppProfile();
    m_log.WriteLog("CCorvaneApp::Exit Corvane");
    if (m_keptAwake) {
        m_power.RestoreState();
        m_keptAwake = false;
    }
    m_instanceLock.Close();
    return status;
}

void CCorvaneApp::ReportFailure(const QString& text) {
    m_failureReported = true;
    platform::WriteErrorLine(text);
    MessageBoxTextType(text, platform::kMbOk | platform::kMbIconExclamation);
}

void CCorvaneApp::EndSession() {
    if (m_sessionEnding) {
        // A repeated request must not restart the time limit.
        return;
    }
    m_sessionEnding = true;
    m_log.WriteLog("CCorvaneApp::EndSession");
    // A start-up under way holds the connection's dialogs and waits: nothing to close yet.
    if (!m_running) {
        // Does not return, so m_frame is used below only after a completed start.
        EndNow();
    }
    // Started before close(), so the limit also covers a dialog or wait that close() itself runs.
    m_sessionEndLimit.start(kSessionEndMs);
    m_frame->close();
}

void CCorvaneApp::EndNow() {
    // Saves explicitly, since _Exit runs no destructors; the process status is 0 whatever
    // ExitInstance returns.
    ExitInstance();
    // What is still on the stack (a wait, a dialog) never returns to the event loop.
    std::_Exit(0);
}

// Fills the public members from the profile; a missing key takes its default, which is the
// installation root for the folders and 0 for the numbers.
bool CCorvaneApp::LoadAppProfile() {
    platform::IniFile profile;
    LoadProfile(std::nullopt, profile);
    const QString root = QString::fromStdString(m_folders.GetInstallRoot());
    bInch = CProfileStore("Preference", profile).ReadInt("bInch", 0);
    const CProfileStore folders("Folder", profile);
    QString* const targets[] = {&szOpen, &szData, &szParam, &szFirm, &szBoot, &szSysRep};
    for (size_t i = 0; i < std::size(kFolderKeys); ++i) {
        *targets[i] =
            QString::fromStdString(folders.ReadString(kFolderKeys[i], root.toStdString()));
    }
    const CProfileStore window("Window", profile);
    windowRect.left = window.ReadInt("nLeft", 0);
    windowRect.top = window.ReadInt("nTop", 0);
    // The size is fixed and the stored right and bottom are not read: left 100 and top 50 give
    // right 1600 and bottom 850.
    windowRect.right = windowRect.left + 1500;
    windowRect.bottom = windowRect.top + 800;
    recentFiles.clear();
    const CProfileStore recent(kRecentSection, profile);
    for (int i = 1; i <= kRecentFiles; ++i) {
        const std::string file = recent.ReadString(NumberedName("File", i), "");
        // Empty entries are skipped, so File1 and File3 load as two neighbouring entries.
        if (!file.empty()) {
            recentFiles << QString::fromStdString(file);
        }
    }
    return true;
}

bool CCorvaneApp::SaveAppProfile() {
    platform::IniFile profile;
    // Saving what could not be read would replace every section the program does not write.
    if (!LoadProfile(std::nullopt, profile)) {
        m_log.WriteLog("CCorvaneApp::SaveAppProfile " + AppProfilePath() +
                       " could not be read and is kept as it is");
        return false;
    }
    CProfileStore("Preference", profile).WriteInt("bInch", bInch);
    CProfileStore folders("Folder", profile);
    const QString* const sources[] = {&szOpen, &szData, &szParam, &szFirm, &szBoot, &szSysRep};
    for (size_t i = 0; i < std::size(kFolderKeys); ++i) {
        folders.WriteString(kFolderKeys[i], sources[i]->toStdString());
    }
    CProfileStore window("Window", profile);
    window.WriteInt("nLeft", windowRect.left);
    window.WriteInt("nTop", windowRect.top);
    window.WriteInt("nRight", windowRect.right);
    window.WriteInt("nBottom", windowRect.bottom);
    CProfileStore recent(kRecentSection, profile);
    // Keys count from 1 and the list from 0: File1 is the newest path.
    for (int i = 1; i <= recentFiles.size(); ++i) {
        recent.WriteString(NumberedName("File", i), recentFiles[i - 1].toStdString());
    }
    if (!SaveProfile(std::nullopt, profile)) {
        const std::string path = AppProfilePath();
        platform::WriteErrorLine(
            path.empty()
                ? platform::LoadString(ids::kNoHomeProfile)
                : platform::LoadString(ids::kProfileNotSaved).arg(QString::fromStdString(path)));
        return false;
    }
    return true;
}

void CCorvaneApp::OnFileOpen() {
    platform::FileDialogRequest request;
    request.title = platform::LoadString(ids::kOpenTitle);
    request.folder = szOpen;
    request.filter = platform::LoadString(ids::kOpenFilter);
    const std::optional<QString> path = platform::FileDialogs().OpenFile(Owner(), request);
    // On cancel the document, the recent list and szOpen all stay as they were.
    if (!path) {
        return;
    }
    m_document->SetPathName(*path);
    AddToRecentFileList(*path);
    const qsizetype slash = path->lastIndexOf(QLatin1Char('/'));
    // /home/a/part.nc makes /home/a the next folder; a file directly under the root has its slash
    // at 0 and leaves szOpen alone.
    if (slash > 0) {
        szOpen = path->left(slash);
    }
}

void CCorvaneApp::AddToRecentFileList(const QString& path) {
    // Removing the path first moves a known file to the front instead of listing it twice; a ninth
    // file pushes out the oldest.
    recentFiles.removeAll(path);
    recentFiles.prepend(path);
    while (recentFiles.size() > kRecentFiles) {
        recentFiles.removeLast();
    }
}

void CCorvaneApp::OnAppAbout() {
    CAboutDlg dialog(m_versions, Owner());
    dialog.exec();
}

void CCorvaneApp::SetWindowOrigin(int left, int top) {
    m_originLeft = left;
    m_originTop = top;
}

QWidget* CCorvaneApp::Owner() const {
    // Until the window is visible, boxes and dialogs get no owner, as during the connection at
    // start-up.
    return m_frame && m_frame->isVisible() ? m_frame.get() : nullptr;
}

void CCorvaneApp::MessageBoxId(unsigned stringId) {
    MessageBoxIdType(stringId, platform::kMbOk);
}

void CCorvaneApp::MessageBoxText(const QString& text) {
    MessageBoxTextType(text, platform::kMbOk);
}

int CCorvaneApp::MessageBoxIdType(unsigned stringId, unsigned type) {
    return MessageBoxTextType(platform::LoadString(stringId), type);
}

int CCorvaneApp::MessageBoxIdTypeHelp(unsigned stringId, unsigned type, unsigned) {
    return MessageBoxIdType(stringId, type);
}

// Adds the product name as caption; the forms above all pass through here, so only
// MessageBoxCaption shows a box.
int CCorvaneApp::MessageBoxTextType(const QString& text, unsigned type) {
    return MessageBoxCaption(platform::LoadString(ids::kProductName), text, type);
}

int CCorvaneApp::MessageBoxCaption(const QString& caption, const QString& text, unsigned type) {
    return platform::MessageBoxes().Show(Owner(), caption, text, type);
}
