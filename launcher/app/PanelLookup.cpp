/*
 * Gives each data folder its own launcher instance. DataFolderKey hashes a portable data folder's
 * volume serial and file index with FNV-1a into a key, or hashes its upper-cased path when the
 * folder cannot be opened. InstanceObjectName adds that key to named objects. FindLauncherPanel
 * matches the key against the property on each product-titled dialog.
 */
#include "PanelLookup.h"
#include "PanelMessages.h"
#include "ShellFolder.h"
#include <cwctype>

namespace lhl {

namespace {

uint32_t Mix(uint32_t hash, uint32_t value) { return (hash ^ value) * 16777619u; } // FNV-1a

// The volume and the folder's number on it: the same for every spelling of its path (a short
// name, another drive letter for the same share, a junction), as the file system knows it.
bool FolderIdentity(const std::wstring& folder, BY_HANDLE_FILE_INFORMATION& identity) {
    // Access 0 asks for no read or write rights, and FILE_FLAG_BACKUP_SEMANTICS is what lets
    // CreateFileW open a folder at all.
    HANDLE handle = ::CreateFileW(fw::FileSystemPath(folder).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool known = ::GetFileInformationByHandle(handle, &identity) != FALSE;
    ::CloseHandle(handle);
    return known;
}

} // namespace

uint32_t DataFolderKey(const std::wstring& portableDataFolder) {
    if (portableDataFolder.empty()) return 0;
    uint32_t hash = 2166136261u;
    BY_HANDLE_FILE_INFORMATION identity{};
    if (FolderIdentity(portableDataFolder, identity)) {
        for (DWORD part : {identity.dwVolumeSerialNumber, identity.nFileIndexHigh, identity.nFileIndexLow})
            hash = Mix(hash, part);
    } else {
        for (wchar_t c : portableDataFolder) hash = Mix(hash, static_cast<uint32_t>(std::towupper(c)));
    }
    // Key 0 belongs to the per-user data folder, so a portable hash that comes out 0 is turned
    // into 1.
    return hash ? hash : 1;
}

std::wstring InstanceObjectName(const wchar_t* base, uint32_t key) {
    if (key == 0) return base;
    wchar_t suffix[16] = {};
    ::wsprintfW(suffix, L".%08X", key);
    return std::wstring(base) + suffix;
}

HWND FindLauncherPanel(DWORD processId, uint32_t dataKey) {
    HWND candidate = nullptr;
    while ((candidate = ::FindWindowExW(nullptr, candidate, kDialogClass, kProductTitle)) != nullptr) {
        if (!::GetPropW(candidate, kPanelProperty)) continue;
        DWORD owner = 0;
        ::GetWindowThreadProcessId(candidate, &owner);
        if (processId != 0) {
            if (owner == processId) return candidate;
            continue;
        }
        // A panel without the key property reads as 0 here, so it matches only the per-user
        // instance's key.
        const auto key = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(::GetPropW(candidate, kDataKeyProperty)));
        if (key == dataKey) return candidate;
    }
    return nullptr;
}

} // namespace lhl
