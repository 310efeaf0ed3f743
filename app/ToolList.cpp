/*
 * Builds the tool list from two folders of tool files. The user folder's file names are collected
 * first, the standard folder's files are checked against them, and only then is each remaining
 * file read and tested against the spindle.
 */
#include "app/ToolList.h"

#include <set>

#include "app/ToolProfileFile.h"
#include "platform/Folders.h"

namespace {

// Two lengths count as equal when they differ by at most this much.
constexpr double kLengthTolerance = 0.00001 + 0.00001;

// The tolerance widens both ends: for a minimum of 3.0, a shank of 2.99999 fits and 2.9999 does
// not.
bool ShankFits(const ToolProfile& tool, const SpindleProfile& spindle) {
    return !(tool.dShankDiameter < spindle.dMinShankDiameter - kLengthTolerance) &&
           !(tool.dShankDiameter > spindle.dMaxShankDiameter + kLengthTolerance);
}

// Without a slash, rfind gives npos, which wraps to 0 when 1 is added, so the whole path comes
// back.
std::string FileName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

}  // namespace

bool LoadToolList(CToolRecordArray& list, const std::string& userToolFolder,
                  const std::string& toolFolder, const SpindleProfile& spindle) {
    list.DeleteAll();
    std::vector<std::string> files = platform::FindFiles(userToolFolder, "tol");
    std::set<std::string> userNames;
    for (const std::string& path : files) {
        userNames.insert(FileName(path));
    }
    for (const std::string& path : platform::FindFiles(toolFolder, "tol")) {
        // Only names are compared, before any reading, so a user file that is unreadable or does
        // not fit still hides its supplied namesake.
        if (userNames.count(FileName(path)) == 0) {
            files.push_back(path);
        }
    }
    for (const std::string& path : files) {
        ToolProfile tool;
        if (!ReadToolProfile(tool, path) || !ShankFits(tool, spindle)) {
            continue;
        }
        ToolProfile* record = list.AddNew();
        if (record == nullptr) {
            return false;
        }
        *record = tool;
    }
    return true;
}
