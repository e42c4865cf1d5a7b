/*
 * Keeps a portable copy's state in its data folder: whether a shown page was saved, which page
 * that is, and the drive letters the data was saved from, latest first. EncodePortableState and
 * DecodePortableState turn that state into bytes and back. Open reads the file, or its backup, and
 * WriteShownPage and NoteSaved rewrite it only when something changed. TargetHere maps an item's
 * saved target to where it lies now: first a shortcut brought into the own shortcut folder, then
 * the same path on the current drive, keeping each place found.
 */
#include "PortableData.h"
#include "ByteCodec.h"
#include "DataFile.h"
#include "PageCodec.h"
#include "ShellFolder.h"
#include <cwctype>

namespace lhl {
namespace {

constexpr uint32_t kPortableMagic = 0x504C484C; // "LHLP"
constexpr size_t kPortableReadLimit = 4096;
constexpr const wchar_t* kBroughtShortcutFolder = L"\\LHLauncher\\Shortcut\\";

// Only a "X:\..." path gives a letter, in upper case: "e:\a" gives 'E', while a UNC or relative
// path gives 0, which callers take as no drive.
wchar_t DriveLetterOf(const std::wstring& path) {
    if (path.size() < 3 || path[1] != L':' || path[2] != L'\\' || !std::iswalpha(path[0])) return 0;
    return static_cast<wchar_t>(std::towupper(path[0]));
}

// A null test falls back to the file system, so callers may pass their own test.
bool Exists(const PathTest& exists, const std::wstring& path) { return exists ? exists(path) : fw::PathExists(path); }

} // namespace

std::vector<uint8_t> EncodePortableState(const PortableState& state) {
    ByteWriter out;
    out.U32(kPortableMagic);
    out.U32(state.hasShownPage ? 1 : 0);
    out.U32(state.shownPage);
    out.CountedString(state.drives);
    return out.Take();
}

// At most 26 letters and nothing but letters are accepted; on any failure `state` is left as it
// was, so a caller's earlier state survives.
bool DecodePortableState(const std::vector<uint8_t>& bytes, PortableState& state) {
    ByteReader in(bytes);
    uint32_t magic = 0, has = 0, page = 0, count = 0;
    std::wstring drives;
    if (!in.U32(magic) || magic != kPortableMagic || !in.U32(has) || !in.U32(page) || !in.U32(count) ||
        count > 26 || !in.Chars(count, count, drives))
        return false;
    for (wchar_t& letter : drives)
        if (!std::iswalpha(letter)) return false;
    state = PortableState{has != 0, page, drives};
    return true;
}

// Only a target on a listed drive other than `now` is rewritten. With drives "FE", now 'F' and a
// missing "E:\a\x.exe", "F:\a\x.exe" is tried and returned if it exists; otherwise the saved
// target comes back.
std::wstring TargetOnDriveNow(const std::wstring& target, const std::wstring& drives, wchar_t now,
                              const PathTest& exists) {
    const wchar_t drive = DriveLetterOf(target);
    now = static_cast<wchar_t>(std::towupper(now));
    if (!drive || !now || drive == now || drives.find(drive) == std::wstring::npos) return target;
    // Where the saved path still names a file, that is the item, whatever else this drive holds.
    if (Exists(exists, target)) return target;
    std::wstring moved = target;
    moved[0] = now;
    return Exists(exists, moved) ? moved : target;
}

// A target in another copy's brought-shortcut folder maps to the same file name in `ownShortcuts`
// when that file exists; otherwise, or when the target already lies in the own folder, the result
// is empty.
std::wstring BroughtShortcutHere(const std::wstring& target, const std::wstring& ownShortcuts, const PathTest& exists) {
    const size_t slash = target.find_last_of(L'\\');
    if (slash == std::wstring::npos || ownShortcuts.empty()) return {};
    const std::wstring folder = target.substr(0, slash + 1);
    const size_t tail = std::wcslen(kBroughtShortcutFolder);
    if (folder.size() < tail || !SameFileName(folder.substr(folder.size() - tail), kBroughtShortcutFolder) ||
        SameFileName(folder, ownShortcuts))
        return {};
    const std::wstring here = ownShortcuts + target.substr(slash + 1);
    return Exists(exists, here) ? here : std::wstring();
}

void PortableData::Open(const std::wstring& dataFolder, const std::wstring& shortcutFolder) {
    m_folder = dataFolder;
    m_shortcuts = shortcutFolder;
    m_drive = DriveLetterOf(dataFolder);
    std::vector<uint8_t> bytes;
    const std::wstring path = m_folder + kPortableFileName;
    // The backup is tried only when the main file fails to read or decode; when both fail,
    // `m_state` keeps what it held.
    if (!(ReadDataFile(path, bytes, kPortableReadLimit) && DecodePortableState(bytes, m_state)) &&
        ReadDataFile(path + kBackupSuffix, bytes, kPortableReadLimit))
        DecodePortableState(bytes, m_state);
}

bool PortableData::ReadShownPage(uint32_t& page) const {
    if (!On() || !m_state.hasShownPage) return false;
    page = m_state.shownPage;
    return true;
}

void PortableData::WriteShownPage(uint32_t page) {
    // Nothing is written when this page is already stored.
    if (!On() || (m_state.hasShownPage && m_state.shownPage == page)) return;
    m_state.hasShownPage = true;
    m_state.shownPage = page;
    Write();
}

// Earlier letters stay listed: pages not saved since the letter changed still hold them.
void PortableData::NoteSaved() {
    // The current letter moves to the front: with drives "EF" on drive F the list becomes "FE". No
    // write happens when it is already first.
    if (!On() || !m_drive || (!m_state.drives.empty() && m_state.drives[0] == m_drive)) return;
    const size_t old = m_state.drives.find(m_drive);
    if (old != std::wstring::npos) m_state.drives.erase(old, 1);
    m_state.drives.insert(m_state.drives.begin(), m_drive);
    Write();
}

// A target counts as possibly moved when it lies on a listed drive other than the current one, or
// directly inside a folder ending in the brought-shortcut folder.
bool PortableData::MayHaveMoved(const std::wstring& target) const {
    const wchar_t drive = DriveLetterOf(target);
    if (drive && drive != m_drive && m_state.drives.find(drive) != std::wstring::npos) return true;
    const size_t slash = target.find_last_of(L'\\');
    const size_t tail = std::wcslen(kBroughtShortcutFolder);
    return slash != std::wstring::npos && slash + 1 >= tail &&
           SameFileName(target.substr(slash + 1 - tail, tail), kBroughtShortcutFolder);
}

std::wstring PortableData::TargetHere(const std::wstring& target) const {
    if (!On() || !MayHaveMoved(target)) return target;
    const auto known = m_places.find(target);
    if (known != m_places.end()) return known->second;
    std::wstring place = BroughtShortcutHere(target, m_shortcuts, nullptr);
    if (place.empty()) place = TargetOnDriveNow(target, m_state.drives, m_drive, nullptr);
    // Only a place found is kept: a target missing now may be back (the stick's folder copied
    // in) the next time it is wanted.
    if (place != target) m_places.emplace(target, place);
    return place;
}

void PortableData::Write() const { ReplaceDataFile(m_folder + kPortableFileName, EncodePortableState(m_state)); }

} // namespace lhl
