#pragma once
// A copy of a program that carries its data with it: a file named "portable" (any contents)
// beside the program makes it keep everything in the folder "Data" beside it, so it can run
// from a USB stick or a synced folder and leave nothing on the computer.
#include <string>

namespace fw {

constexpr const wchar_t* kPortableMarkName = L"portable";
constexpr const wchar_t* kPortableDataName = L"Data";

// "<programFolder>Data\" when the mark ("portable", or "portable.txt") stands beside the
// program as a file; empty otherwise. `programFolder` ends in "\".
std::wstring PortableDataFolder(const std::wstring& programFolder);

} // namespace fw
