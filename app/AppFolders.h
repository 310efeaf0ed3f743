#pragma once

#include <string>

class CProcessLog;

// The application's two trees of folders. The installation tree (read only): the root is the
// parent of the program's folder and holds Lib/Machine and Lib/Tool. The user data tree:
// <data home>/Trelmar Corporation/CV_KT316 with ProcessLog and Id/<machine ID>/Tool. A folder
// that is not known is an empty string, and nothing is ever made from an empty folder, so no path
// resolves to the file system's root.
class CAppFolders {
public:
    // Fills the table from the program's path and the user's data home, making the folders with
    // those above them; true when the user data folder, the process-log folder and the Id folder
    // exist afterwards. Folders that could not be made stay empty.
    bool SetupFolders(const std::string& programPath, const std::string& dataHome);

    // Makes Id/<id> and its Tool folder (id -1 is the simulated machine) and keeps both paths;
    // logs what it does. False when either cannot be made or the Id folder is not known: both
    // per-machine paths are then empty, except that a machine folder that exists is kept with
    // its settings file when only its Tool folder cannot be made.
    [[nodiscard]] bool CreateIndividualFolder(int id, CProcessLog& log);

    const std::string& GetProgramFolder() const { return m_programFolder; }
    const std::string& GetInstallRoot() const { return m_installRoot; }
    const std::string& GetMachineLibraryFolder() const { return m_machineLibraryFolder; }
    const std::string& GetToolFolder() const { return m_toolFolder; }
    const std::string& GetDataFolder() const { return m_dataFolder; }
    const std::string& GetProcessLogFolder() const { return m_processLogFolder; }
    const std::string& GetIdFolder() const { return m_idFolder; }
    const std::string& GetMachineDataFolder() const { return m_machineFolder; }
    const std::string& GetUserToolFolder() const { return m_userToolFolder; }
    // The machine's "Corvane.ini"; empty until a machine folder has been made.
    std::string GetMachineSettingsFile() const;
    // The folder the last SetupFolders or CreateIndividualFolder could not make, named in full
    // even when the data tree above it is missing; empty after a success, and when no data home
    // is known (HOME names no folder).
    const std::string& GetFailedFolder() const { return m_failedFolder; }

private:
    std::string m_programFolder;
    std::string m_installRoot;
    std::string m_machineLibraryFolder;
    std::string m_toolFolder;
    std::string m_dataFolder;
    std::string m_processLogFolder;
    std::string m_idFolder;
    std::string m_machineFolder;
    std::string m_userToolFolder;
    std::string m_wantedIdFolder;
    std::string m_failedFolder;
};
