#include "Portable.h"
#include "ShellFolder.h"
#include <windows.h>

namespace fw {

std::wstring PortableDataFolder(const std::wstring& programFolder) {
    if (programFolder.empty()) return {};
    const DWORD mark = ::GetFileAttributesW(FileSystemPath(programFolder + kPortableMarkName).c_str());
    if (mark == INVALID_FILE_ATTRIBUTES || (mark & FILE_ATTRIBUTE_DIRECTORY)) return {};
    return programFolder + kPortableDataName + L"\\";
}

} // namespace fw
