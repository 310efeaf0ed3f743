/*
 * Gathers tool files into records and turns tool names into file paths. The records and the paths
 * are two lists sharing one index, so whatever adds to or removes from one does the same to the
 * other. The name checks work on bytes and touch no file.
 */
#include "dialogs/ToolFileList.h"

#include "app/CCorvaneApp.h"
#include "app/ToolProfileFile.h"
#include "dialogs/ToolDialogTexts.h"
#include "platform/Folders.h"
#include "platform/StringTable.h"

namespace {

constexpr std::size_t kMaxFileNameBytes = 255;
constexpr const char* kForbidden = "\\/:*?\"<>|";

std::string Extension() {
    return platform::LoadString(tool_ids::kToolExtension).toStdString();
}

}  // namespace

void ToolFileList::Clear() {
    records.DeleteAll();
    paths.clear();
}

// Nothing is cleared first, so several folders can be gathered one after the other. The path is
// added only once its record exists, so the lists stay equally long when memory runs out, and the
// tools read before that remain.
bool ToolFileList::AppendFolder(const std::string& folder) {
    for (const std::string& path : platform::FindFiles(folder, Extension())) {
        ToolProfile* tool = records.AddNew();
        if (!tool) {
            return false;
        }
        paths.push_back(path);
        ReadToolProfile(*tool, path);
    }
    return true;
}

ToolProfile* ToolFileList::AppendNew() {
    ToolProfile* tool = records.AddNew();
    if (tool) {
        paths.emplace_back();
    }
    return tool;
}

// The index must lie within 0 to Size() - 1; later tools move down by one.
void ToolFileList::RemoveAt(int index) {
    records.RemoveAt(index);
    paths.erase(paths.begin() + index);
}

int ToolFileList::FindPath(const std::string& path) const {
    for (int i = 0; i < Size(); ++i) {
        if (paths[static_cast<std::size_t>(i)] == path) {
            return i;
        }
    }
    return -1;
}

// Passing a tool's own index lets it keep its name without counting as a duplicate; the default -1
// matches no index.
int ToolFileList::FindName(const std::string& name, int except) const {
    for (int i = 0; i < Size(); ++i) {
        if (i != except && records[i].szName == name) {
            return i;
        }
    }
    return -1;
}

std::string AppToolFolder() {
    CCorvaneApp* app = CCorvaneApp::Get();
    return app ? app->Folders().GetToolFolder() : std::string();
}

std::string AppUserToolFolder() {
    CCorvaneApp* app = CCorvaneApp::Get();
    return app ? app->Folders().GetUserToolFolder() : std::string();
}

ToolFolders AppToolFolders() {
    return {AppToolFolder(), AppUserToolFolder()};
}

std::string ToolFilePath(const std::string& folder, const std::string& name) {
    return platform::JoinPath(folder, name + "." + Extension());
}

bool IsToolFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (const char c : name) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and
        // accented letters in UTF-8 would count as control characters.
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view(kForbidden).find(c) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// Counts bytes, not characters, with 1 for the dot: with the extension "tol" a name may have 251
// bytes, 251 + 1 + 3 = 255.
bool FitsToolFileName(const std::string& name) {
    return name.size() + 1 + Extension().size() <= kMaxFileNameBytes;
}
