#pragma once
// Finding the running launcher's panel from outside it. Each data folder has an instance of its
// own: a portable copy runs beside the installed launcher (and other portable copies), and a
// second start reaches only the panel that works on its data folder.
#include <windows.h>
#include <cstdint>
#include <string>

namespace lhl {

// The panel's mark of the data folder it works on; only a portable copy's panel carries it.
constexpr const wchar_t* kDataKeyProperty = L"LanternhopLauncher.DataKey";

// 0 for the per-user data folder (an empty text); for a portable data folder a number of its
// own, never 0, taken from the folder's identity on its volume: two starts of one copy by
// different spellings of its path (a short name, a mapped letter) find the same instance.
uint32_t DataFolderKey(const std::wstring& portableDataFolder);
// The name of a named object of the instance: `base` as it is for key 0, with the key after it
// otherwise, so the installed launcher keeps the names earlier versions used.
std::wstring InstanceObjectName(const wchar_t* base, uint32_t key);

// The panel window: a top-level dialog titled like the product that carries the panel's
// property and the data key, so none of its message boxes or other dialogs, and no other data
// folder's panel, is taken for it. With a process id, only that process's panel, whatever its
// data folder. Null when there is none.
HWND FindLauncherPanel(DWORD processId = 0, uint32_t dataKey = 0);

} // namespace lhl
