/*
 * Finds the program's own path and the user's data and configuration folders, and does small path
 * and folder work on POSIX calls. Failure shows as an empty string, an empty list or false.
 * JoinPath passes an empty folder on as an empty result, so a missing HOME travels through XdgHome
 * to the caller without a test at each step.
 */
#include "platform/Folders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

namespace platform {
namespace {

std::string AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

std::string XdgHome(const char* variable, const char* underHome) {
    std::string folder = AbsoluteEnv(variable);
    if (folder.empty()) {
        folder = JoinPath(AbsoluteEnv("HOME"), underHome);
    }
    // Extra slashes at the end go, so "/data//" becomes "/data". The size test spares a lone "/",
    // which the return below turns into an empty result.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder == "/" ? std::string() : folder;
}

bool EndsWithNoCase(const std::string& name, const std::string& suffix) {
    // A name that is nothing but the suffix, such as ".ini", does not match either.
    if (name.size() <= suffix.size()) {
        return false;
    }
    return std::equal(suffix.rbegin(), suffix.rend(), name.rbegin(), [](char a, char b) {
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        return lower(a) == lower(b);
    });
}

}  // namespace

std::string ProgramPath() {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            return {};
        }
        // readlink cuts a long path without an error and adds no terminator. Only a count below
        // the buffer size proves the path whole: 256 bytes read into 256 lead to another try with
        // 512.
        if (static_cast<size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<size_t>(n));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string DataHome() {
    return XdgHome("XDG_DATA_HOME", ".local/share");
}

std::string ConfigHome() {
    return XdgHome("XDG_CONFIG_HOME", ".config");
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return {};
    }
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string ParentFolder(const std::string& path) {
    const size_t slash = path.rfind('/');
    // A path directly below the root, such as "/a", gives an empty string too.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool FolderExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool CreateFolder(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    // What stops it (a file in the way, no permission) shows in the result: the folder is missing.
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return FolderExists(path);
}

std::vector<std::string> FindFiles(const std::string& folder, const std::string& extension) {
    std::vector<std::string> names;
    if (folder.empty()) {
        return names;
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) {
        return names;
    }
    const std::string suffix = "." + extension;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        struct stat st {};
        const std::string path = JoinPath(folder, name);
        // stat follows links, so a link to a regular file is listed. The name test comes first and
        // spares the call for other names.
        if (EndsWithNoCase(name, suffix) && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            names.push_back(name);
        }
    }
    // readdir promises no order, so the names are sorted here.
    std::sort(names.begin(), names.end());
    for (std::string& name : names) {
        name = JoinPath(folder, name);
    }
    return names;
}

}  // namespace platform
