#pragma once
// What a program could leave in a user's profile, listed before it is installed and compared
// after it is removed: a leftover nobody thought to look for shows up as a new name.
#include <windows.h>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace lhltest {

// What a snapshot looks at: keys under HKEY_CURRENT_USER with everything below them, folders
// with everything below them, and whether the contents count (each value's data, each file's
// bytes), so that a value or file rewritten with other contents shows up too.
struct ProfileScope {
    std::vector<std::wstring> keys{L"Software"};
    std::vector<std::wstring> folders;
    bool contents = false;
};

class ProfileSnapshot {
public:
    // Every key and value name under HKCU\Software (HKCU\Software\Classes with it), and the
    // given folders with everything below them.
    explicit ProfileSnapshot(std::vector<std::wstring> folders = {}) : ProfileSnapshot(ProfileScope{{L"Software"}, std::move(folders), false}) {}
    explicit ProfileSnapshot(ProfileScope scope);
    // What is there now and was not then, in order.
    std::vector<std::wstring> Added() const;
    // Added, and what was there then and is gone now (marked "gone: ").
    std::vector<std::wstring> Changes() const;

private:
    std::set<std::wstring> Take() const;
    void AddKey(HKEY parent, const std::wstring& sub, const std::wstring& path, int depth,
                std::set<std::wstring>& names) const;
    void AddValues(HKEY key, const std::wstring& path, std::set<std::wstring>& names) const;
    void AddFolder(const std::wstring& folder, std::set<std::wstring>& names) const;

    ProfileScope m_scope;
    std::set<std::wstring> m_names;
};

} // namespace lhltest
