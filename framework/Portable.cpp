#include "Portable.h"
#include "ShellFolder.h"
#include <windows.h>

namespace fw {

namespace {

bool IsFile(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(FileSystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

// Notepad saves an empty "portable" as "portable.txt", and Explorer hides the extension: that
// file is the mark its maker meant.
std::wstring PortableDataFolder(const std::wstring& programFolder) {
    if (programFolder.empty()) return {};
    const std::wstring mark = programFolder + kPortableMarkName;
    if (!IsFile(mark) && !IsFile(mark + L".txt")) return {};
    return programFolder + kPortableDataName + L"\\";
}

} // namespace fw
