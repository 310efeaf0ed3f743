#pragma once

#include <string>
#include <vector>

namespace platform {

// Full path of the running program (from /proc/self/exe); empty when it cannot be read.
std::string ProgramPath();

// $XDG_DATA_HOME, else $HOME/.local/share; $XDG_CONFIG_HOME, else $HOME/.config. Relative values
// are ignored as the XDG rules say; empty when no absolute folder can be had, so that nothing is
// ever placed at the root of the file system.
std::string DataHome();
std::string ConfigHome();

// folder + "/" + name; empty when the folder is empty, so an unknown folder never turns into the
// file system's root.
std::string JoinPath(const std::string& folder, const std::string& name);

// The path up to, not including, its last "/"; empty when it holds none.
std::string ParentFolder(const std::string& path);

bool FolderExists(const std::string& path);
bool FileExists(const std::string& path);

// True when the folder exists afterwards; creates it, and every missing folder above it, with the
// user's normal permissions.
bool CreateFolder(const std::string& path);

// Full paths of the regular files in the folder whose names end in "." + extension (compared
// without case), in byte order of their names; empty for a missing folder.
std::vector<std::string> FindFiles(const std::string& folder, const std::string& extension);

}  // namespace platform
