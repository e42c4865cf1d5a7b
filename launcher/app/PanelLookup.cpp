#include "PanelLookup.h"
#include "PanelMessages.h"
#include <cwctype>

namespace lhl {

uint32_t DataFolderKey(const std::wstring& portableDataFolder) {
    if (portableDataFolder.empty()) return 0;
    uint32_t hash = 2166136261u; // FNV-1a
    for (wchar_t c : portableDataFolder) {
        hash ^= static_cast<uint32_t>(std::towupper(c));
        hash *= 16777619u;
    }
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
        const auto key = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(::GetPropW(candidate, kDataKeyProperty)));
        if (key == dataKey) return candidate;
    }
    return nullptr;
}

} // namespace lhl
