#include "ProfileSnapshot.h"
#include <algorithm>
#include <iterator>

namespace lhltest {
namespace {

// Registry names are limited to these lengths; value names to 16,383 characters.
constexpr DWORD kKeyNameChars = 256;
constexpr DWORD kValueNameChars = 16384;
// Deeper than any real key; a guard against a link that leads back up.
constexpr int kMaxDepth = 32;

// Wine keeps its own state there and changes it as programs run (mouse settings, the menu
// entries it makes for Start menu shortcuts); no program of a Windows machine writes there.
bool IsWinesOwn(const std::wstring& path) { return _wcsicmp(path.c_str(), L"HKCU\\Software\\Wine") == 0; }

// Bytes as hex digits, enough to tell two contents apart in a failure message.
std::wstring Hex(const std::vector<uint8_t>& bytes) {
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring text;
    for (uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// A short fingerprint of a file's bytes (FNV-1a) and its size.
std::wstring FileFingerprint(const std::wstring& path) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return L"(unreadable)";
    uint64_t hash = 1469598103934665603ull, size = 0;
    uint8_t buffer[65536];
    DWORD read = 0;
    while (::ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
        for (DWORD i = 0; i < read; ++i) hash = (hash ^ buffer[i]) * 1099511628211ull;
        size += read;
    }
    ::CloseHandle(file);
    return std::to_wstring(size) + L" bytes, " + std::to_wstring(hash);
}

} // namespace

void ProfileSnapshot::AddValues(HKEY key, const std::wstring& path, std::set<std::wstring>& names) const {
    const bool withData = m_scope.contents;
    std::vector<wchar_t> name(kValueNameChars);
    std::vector<uint8_t> data(withData ? 1 << 16 : 0);
    for (DWORD i = 0, length = kValueNameChars, bytes = static_cast<DWORD>(data.size());
         ::RegEnumValueW(key, i, name.data(), &length, nullptr, nullptr, withData ? data.data() : nullptr,
                         withData ? &bytes : nullptr) == ERROR_SUCCESS;
         ++i, length = kValueNameChars, bytes = static_cast<DWORD>(data.size())) {
        std::wstring entry = path + L" : " + (length ? std::wstring(name.data(), length) : L"(default)");
        if (withData) entry += L" = " + Hex(std::vector<uint8_t>(data.begin(), data.begin() + bytes));
        names.insert(entry);
    }
}

void ProfileSnapshot::AddKey(HKEY parent, const std::wstring& sub, const std::wstring& path, int depth,
                             std::set<std::wstring>& names) const {
    HKEY key = nullptr;
    // A link (Wine's Wow6432Node ones) is listed as itself, not followed.
    if (::RegOpenKeyExW(parent, sub.c_str(), REG_OPTION_OPEN_LINK, KEY_READ, &key) != ERROR_SUCCESS) return;
    names.insert(path);
    AddValues(key, path, names);
    wchar_t name[kKeyNameChars];
    std::vector<std::wstring> children;
    for (DWORD i = 0, length = kKeyNameChars;
         ::RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
         ++i, length = kKeyNameChars)
        children.emplace_back(name, length);
    if (depth < kMaxDepth)
        for (const std::wstring& child : children)
            if (!IsWinesOwn(path + L"\\" + child)) AddKey(key, child, path + L"\\" + child, depth + 1, names);
    ::RegCloseKey(key);
}

void ProfileSnapshot::AddFolder(const std::wstring& folder, std::set<std::wstring>& names) const {
    if (::GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES) return;
    names.insert(folder);
    const std::wstring base = folder.back() == L'\\' ? folder : folder + L"\\";
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW((base + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        // A link (Wine's to the Unix home folder among them) is listed as itself, not followed.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) names.insert(base + name + L" (link)");
        else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) AddFolder(base + name + L"\\", names);
        else names.insert(base + name + (m_scope.contents ? L" : " + FileFingerprint(base + name) : L""));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

ProfileSnapshot::ProfileSnapshot(ProfileScope scope) : m_scope(std::move(scope)), m_names(Take()) {}

std::set<std::wstring> ProfileSnapshot::Take() const {
    std::set<std::wstring> names;
    for (const std::wstring& key : m_scope.keys) AddKey(HKEY_CURRENT_USER, key, L"HKCU\\" + key, 0, names);
    for (const std::wstring& folder : m_scope.folders) AddFolder(folder, names);
    return names;
}

std::vector<std::wstring> ProfileSnapshot::Added() const {
    const std::set<std::wstring> now = Take();
    std::vector<std::wstring> added;
    std::set_difference(now.begin(), now.end(), m_names.begin(), m_names.end(), std::back_inserter(added));
    return added;
}

} // namespace lhltest

namespace lhltest {

std::vector<std::wstring> ProfileSnapshot::Changes() const {
    const std::set<std::wstring> now = Take();
    std::vector<std::wstring> changes, gone;
    std::set_difference(now.begin(), now.end(), m_names.begin(), m_names.end(), std::back_inserter(changes));
    std::set_difference(m_names.begin(), m_names.end(), now.begin(), now.end(), std::back_inserter(gone));
    for (const std::wstring& name : gone) changes.push_back(L"gone: " + name);
    return changes;
}

} // namespace lhltest
