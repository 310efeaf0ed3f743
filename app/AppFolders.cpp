/*
 * Derives the installation paths from the program's path and creates the per-user data folders,
 * storing an empty string for a folder that could not be made. SetupFolders has to run first,
 * because CreateIndividualFolder builds the per-machine paths on the Id folder it stored. Both
 * return a bool and leave the path that failed in m_failedFolder, so a caller can name it to the
 * operator.
 */
#include "app/AppFolders.h"

#include "app/ProcessLog.h"
#include "platform/CLocaleText.h"
#include "platform/Folders.h"

namespace {

constexpr const char* kCompanyFolder = "Trelmar Corporation";
constexpr const char* kDataFolderName = "CV_KT316";
constexpr const char* kLibFolder = "Lib";
constexpr const char* kMachineFolder = "Machine";
constexpr const char* kToolFolder = "Tool";
constexpr const char* kIdFolder = "Id";
constexpr const char* kProcessLogFolder = "ProcessLog";
constexpr const char* kSettingsFile = "Corvane.ini";

// The folder when it exists or could be made, with the folders above it, else empty.
std::string Made(const std::string& path) {
    return platform::CreateFolder(path) ? path : std::string();
}

// <data home>/Trelmar Corporation/<name>; empty when no data home is known.
std::string DataFolderPath(const std::string& name, const std::string& dataHome) {
    return platform::JoinPath(platform::JoinPath(dataHome, kCompanyFolder), name);
}

}  // namespace

bool CAppFolders::SetupFolders(const std::string& programPath, const std::string& dataHome) {
    *this = CAppFolders();
    // A program at /opt/x/bin/prog gives the program folder /opt/x/bin, the root /opt/x and the
    // library folder /opt/x/Lib/Machine; these paths are only composed, not created.
    m_programFolder = platform::ParentFolder(programPath);
    m_installRoot = platform::ParentFolder(m_programFolder);
    const std::string lib = platform::JoinPath(m_installRoot, kLibFolder);
    m_machineLibraryFolder = platform::JoinPath(lib, kMachineFolder);
    m_toolFolder = platform::JoinPath(lib, kToolFolder);

    const std::string wantedData = DataFolderPath(kDataFolderName, dataHome);
    // Kept apart from m_idFolder, which stays empty on failure, so that an error can still name
    // the full path.
    m_wantedIdFolder = platform::JoinPath(wantedData, kIdFolder);
    m_dataFolder = Made(wantedData);
    if (m_dataFolder.empty()) {
        m_failedFolder = wantedData;
        return false;
    }
    // Made before the Id folder, so a failure there still leaves a place for the log.
    m_processLogFolder = Made(platform::JoinPath(m_dataFolder, kProcessLogFolder));
    if (m_processLogFolder.empty()) {
        m_failedFolder = platform::JoinPath(m_dataFolder, kProcessLogFolder);
        return false;
    }
    m_idFolder = Made(platform::JoinPath(m_dataFolder, kIdFolder));
    if (m_idFolder.empty()) {
        m_failedFolder = m_wantedIdFolder;
        return false;
    }
    return true;
}

bool CAppFolders::CreateIndividualFolder(int id, CProcessLog& log) {
    log.WriteLog(ctext::Format("CCorvaneApp::MachineID=%d", id));
    log.WriteLogRaw(ctext::Format("CCorvaneApp::CreateIndividualFolder(%d)", id), true);
    // Cleared first so that a failure cannot leave the previous machine's folders in use.
    m_machineFolder.clear();
    m_userToolFolder.clear();
    m_failedFolder.clear();
    const std::string name = ctext::Format("%d", id);

    const std::string folder = platform::JoinPath(m_idFolder, name);
    // Asked before Made, which creates the folder and would make the answer true after every
    // success.
    const bool existed = platform::FolderExists(folder);
    if (Made(folder).empty()) {
        m_failedFolder = platform::JoinPath(m_wantedIdFolder, name);
        log.WriteLogRaw(":新しいIDの準備に失敗しました", false);
        return false;
    }
    // The machine's folder holds its settings whether or not its tool folder can be made.
    m_machineFolder = folder;
    const std::string toolFolder = platform::JoinPath(folder, kToolFolder);
    const std::string tools = Made(toolFolder);
    if (tools.empty()) {
        m_failedFolder = toolFolder;
        log.WriteLogRaw(":ユーザー用ツールフォルダの作成に失敗しました", false);
        return false;
    }
    m_userToolFolder = tools;
    log.WriteLogRaw(existed ? ":It's already exists\r\n" : ":done\r\n", false);
    return true;
}

std::string CAppFolders::GetMachineSettingsFile() const {
    return platform::JoinPath(m_machineFolder, kSettingsFile);
}
