#pragma once
// What a portable copy keeps in its own data folder instead of the registry: the shown page and
// the drive letters the folder has been saved from. A stick gets another letter on each
// computer, while the items keep the paths they were saved with; an item on one of the
// folder's earlier drives is found on the drive the copy runs from now.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace lhl {

constexpr const wchar_t* kPortableFileName = L"Lanternhop_Portable.dat";

struct PortableState {
    bool hasShownPage = false;
    uint32_t shownPage = 0;
    std::wstring drives; // upper-case letters, the latest first
};

std::vector<uint8_t> EncodePortableState(const PortableState& state);
// False for a damaged or foreign file; `state` is then unchanged.
bool DecodePortableState(const std::vector<uint8_t>& bytes, PortableState& state);

using PathTest = std::function<bool(const std::wstring&)>;

// The path to use for `target` when the data folder is on drive `now` and was saved from the
// drives listed: a target on one of those drives (other than `now`) that is no longer there is
// taken from `now`, when it is there. Anything else stays as written.
std::wstring TargetOnDriveNow(const std::wstring& target, const std::wstring& drives, wchar_t now,
                              const PathTest& exists);

// A shortcut copy from the launcher's folder of another user or computer (pages brought along
// from an installed launcher name its per-user "Shortcut" folder): the copy of the same name
// in `ownShortcuts`, when that exists; empty otherwise.
std::wstring BroughtShortcutHere(const std::wstring& target, const std::wstring& ownShortcuts, const PathTest& exists);

class PortableData {
public:
    // Reads the record of a portable data folder; an installed copy never calls it, and every
    // other call then does nothing.
    void Open(const std::wstring& dataFolder, const std::wstring& shortcutFolder);
    bool On() const { return !m_folder.empty(); }
    const std::wstring& Folder() const { return m_folder; }

    bool ReadShownPage(uint32_t& page) const;
    void WriteShownPage(uint32_t page);
    // After the pages were saved: their items were written on the folder's current drive.
    void NoteSaved();
    // Where the item of this target is found on this computer. A place found is remembered for
    // the run: a query over every page must not look at each file of a slow stick again.
    std::wstring TargetHere(const std::wstring& target) const;

private:
    void Write() const;
    // Only such targets are looked for elsewhere, and remembered.
    bool MayHaveMoved(const std::wstring& target) const;

    std::wstring m_folder;
    std::wstring m_shortcuts;
    PortableState m_state;
    wchar_t m_drive = 0;
    mutable std::unordered_map<std::wstring, std::wstring> m_places;
};

} // namespace lhl
