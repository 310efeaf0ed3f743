#pragma once

#include <string>
#include <vector>

#include "app/ToolRecordArray.h"

// Tool files read into records, each record beside the path of the file it came from (empty
// for a tool not written yet).
struct ToolFileList {
    CToolRecordArray records;
    std::vector<std::string> paths;

    int Size() const { return records.GetSize(); }
    void Clear();
    // Appends every tool file of the folder, in name order; false when memory runs out.
    bool AppendFolder(const std::string& folder);
    // Appends a record with the constructor's values and an empty path; null when memory runs out.
    ToolProfile* AppendNew();
    void RemoveAt(int index);
    // The first tool read from exactly this path; -1 for none.
    int FindPath(const std::string& path) const;
    // The first tool of exactly this name other than the one at the index; -1 for none.
    int FindName(const std::string& name, int except = -1) const;
};

// The application's standard and per-machine tool folders; empty without an application.
std::string AppToolFolder();
std::string AppUserToolFolder();

// The folders tools are read from: the standard tools' and the machine's own.
struct ToolFolders {
    std::string standard;
    std::string user;
};
// The application's.
ToolFolders AppToolFolders();

// The path of the tool file of that name in the folder: folder/name.tol.
std::string ToolFilePath(const std::string& folder, const std::string& name);

// Whether a tool name can name its file: not empty, no \ / : * ? " < > |, not "." or "..",
// no control character.
bool IsToolFileName(const std::string& name);
// Whether the name, with its extension, fits a file name of this system (255 bytes); such a
// name is also within the record's 259 characters.
bool FitsToolFileName(const std::string& name);
