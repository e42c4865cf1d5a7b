// The General page: check boxes over the sheet's copy of the settings, and the background
// picture, which turns the tab-switch background off while it is chosen.
#include "DialogLanguage.h"
#include "LanguageKeys.h"
#include "ItemDialogs.h"
#include "LanguageTable.h"
#include "LauncherConfig.h"
#include "OptionsSheet.h"
#include <commctrl.h>
#include <commdlg.h>
#include <vector>

namespace lhl {

bool CBasicExPage::Checked(int id) const {
    return ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED;
}

void CBasicExPage::Check(int id, int value) {
    ::CheckDlgButton(m_hWnd, id, value ? BST_CHECKED : BST_UNCHECKED);
}

// The boxes are filled from three places: start-up from the value Windows holds, three boxes from
// the stored settings, and the rest from the sheet's snapshot, which LoadSnapshot filled from the
// same settings.
BOOL CBasicExPage::OnInitDialog() {
    const ConfigSettings& s = m_pConfig->Settings();
    const OptionsSnapshot& o = *m_pSnapshot;
    Check(IDC_OPT_RUN_AT_STARTUP, ReadRunAtStartup().empty() ? 0 : 1);
    Check(IDC_OPT_REMOVE_SHORTCUTS, s.removeShortcutFiles);
    Check(IDC_OPT_REMEMBER_LOCATION, s.rememberLocation);
    Check(IDC_OPT_SOUND, s.soundEnabled);
    Check(IDC_OPT_AUTO_HIDE, o.autoHide);
    Check(IDC_OPT_SHELL_MENU, o.shellMenu);
    Check(IDC_OPT_NEW_PAGE_WIZARD, o.newPageWizard);
    Check(IDC_OPT_CHANGE_BACKGROUND, o.changeBackgroundOnTab);
    Check(IDC_OPT_REVERSE_TAB, o.reverseTabOrder);
    // This box must be set before EnableBackgroundControls reads it; with a picture on, that call
    // then unchecks the tab-switch box that was just set from the snapshot.
    Check(IDC_OPT_BACKGROUND, o.backgroundOn);
    ::SendDlgItemMessageW(m_hWnd, IDC_OPT_BACKGROUND_PATH, EM_LIMITTEXT, kMaxBackgroundPathChars, 0);
    // An empty stored path shows as "default.bmp", so the field never starts blank.
    const std::wstring path = o.backgroundPath.empty() ? L"default.bmp" : o.backgroundPath;
    ::SetDlgItemTextW(m_hWnd, IDC_OPT_BACKGROUND_PATH, path.substr(0, kMaxBackgroundPathChars).c_str());
    EnableBackgroundControls();
    ::SetDlgItemTextW(m_hWnd, IDC_OPT_DATA_FOLDER, m_pConfig->DataFolder().c_str());
    ApplyDialogLanguage(m_hWnd, m_pConfig->GetLanguageTable(), kSectionOptionsBasic);
    // Only a portable copy greys the two machine-wide boxes; an installed copy keeps them live.
    if (m_pConfig->IsPortable()) GreyMachineOptions();
    return TRUE;
}

// Start-up and Explorer's menu belong to the computer, which a portable copy leaves as it found
// it. A disabled box gets no mouse messages, so its tip is a rectangle of the page itself.
void CBasicExPage::GreyMachineOptions() {
    // If the tip window cannot be made, both boxes are still greyed and unchecked as needed, just
    // without a tip.
    HWND tip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, nullptr, nullptr);
    std::wstring text = TextOf(m_pConfig->GetLanguageTable(), texts::kPortableTip);
    if (tip) ::SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 400);
    for (int id : {IDC_OPT_RUN_AT_STARTUP, IDC_OPT_SHELL_MENU}) {
        HWND box = GetDlgItem(id);
        ::EnableWindow(box, FALSE);
        // Only the box is cleared, not the snapshot; Apply writes no start-up value for a portable
        // copy anyway.
        if (id == IDC_OPT_RUN_AT_STARTUP) Check(id, 0); // whatever starts with Windows, it is not this copy
        if (!tip) continue;
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        // TTF_SUBCLASS lets the tip watch the page's own mouse messages, and the control id keeps
        // each of the two tools distinct.
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = m_hWnd;
        tool.uId = static_cast<UINT_PTR>(id);
        ::GetWindowRect(box, &tool.rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&tool.rect), 2);
        tool.lpszText = text.data();
        ::SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// A background picture and the tab-switch background colour exclude each other.
void CBasicExPage::EnableBackgroundControls() {
    const bool picture = Checked(IDC_OPT_BACKGROUND);
    ::EnableWindow(GetDlgItem(IDC_OPT_BACKGROUND_PATH), picture);
    ::EnableWindow(GetDlgItem(IDC_OPT_BACKGROUND_BROWSE), picture);
    ::EnableWindow(GetDlgItem(IDC_OPT_CHANGE_BACKGROUND), !picture);
    // A box checked from code sends no BN_CLICKED, so the snapshot has to be cleared here as well,
    // or OK would store both backgrounds.
    if (picture) {
        Check(IDC_OPT_CHANGE_BACKGROUND, 0);
        m_pSnapshot->changeBackgroundOnTab = 0;
    }
}

// The picker opens where the current picture lies and lists every kind the panel can show.
void CBasicExPage::ChooseBackground() {
    // One unit beyond the field's limit leaves room for the closing nul; an all-nul buffer opens
    // the picker with no file name filled in.
    std::vector<wchar_t> file(kMaxBackgroundPathChars + 1, L'\0');
    const std::wstring current = ControlText(m_hWnd, IDC_OPT_BACKGROUND_PATH);
    const size_t slash = current.find_last_of(L'\\');
    // The folder is everything before the last backslash. For example, "C:\Pics\a.bmp" gives
    // "C:\Pics", while a bare "default.bmp" gives empty, and the picker then chooses its own start
    // folder.
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : current.substr(0, slash);
    OPENFILENAMEW open{};
    open.lStructSize = sizeof(open);
    open.hwndOwner = m_hWnd;
    LanguageTable* table = m_pConfig->GetLanguageTable();
    // Pairs of nul-ended strings, one more nul after the last pair.
    const std::wstring filter = TextOf(table, texts::kPicturesFilter) +
                                std::wstring(L"\0*.bmp;*.jpg;*.jpeg;*.png;*.gif\0", 32) +
                                TextOf(table, texts::kAllFilesFilter) + std::wstring(L"\0*.*\0", 6);
    const std::wstring title = TextOf(table, texts::kOpenImage);
    // The counts 32 and 6 keep the embedded nuls, which a plain literal would cut at the first
    // one; the sixth unit of the second string is the literal's own nul, which makes the closing
    // double nul.
    open.lpstrFilter = filter.c_str();
    open.lpstrFile = file.data();
    open.nMaxFile = static_cast<DWORD>(file.size());
    open.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    open.lpstrTitle = title.c_str();
    open.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_EXPLORER;
    // On Cancel or failure the field keeps its old text.
    if (::GetOpenFileNameW(&open)) ::SetDlgItemTextW(m_hWnd, IDC_OPT_BACKGROUND_PATH, file.data());
    // The snapshot is read back from the field whether or not a file was picked.
    m_pSnapshot->backgroundPath = ControlText(m_hWnd, IDC_OPT_BACKGROUND_PATH);
}

bool CBasicExPage::OnCommand(WORD id, WORD code, HWND control) {
    OptionsSnapshot& o = *m_pSnapshot;
    const auto flag = [this](int box) { return Checked(box) ? 1 : 0; };
    // Every change to the field, typed or set by the picker, keeps the snapshot's path current.
    if (code == EN_CHANGE && id == IDC_OPT_BACKGROUND_PATH) {
        o.backgroundPath = ControlText(m_hWnd, IDC_OPT_BACKGROUND_PATH);
        return true;
    }
    if (code != BN_CLICKED) return fw::CPropertyPage::OnCommand(id, code, control);
    switch (id) {
    // Each click copies the box's new state into the snapshot only; the settings change when the
    // sheet's Apply runs.
    case IDC_OPT_RUN_AT_STARTUP: o.runAtStartup = flag(id); return true;
    case IDC_OPT_REMOVE_SHORTCUTS: o.removeShortcuts = flag(id); return true;
    case IDC_OPT_REMEMBER_LOCATION: o.rememberLocation = flag(id); return true;
    case IDC_OPT_SOUND: o.sound = flag(id); return true;
    case IDC_OPT_AUTO_HIDE: o.autoHide = flag(id); return true;
    case IDC_OPT_SHELL_MENU: o.shellMenu = flag(id); return true;
    case IDC_OPT_NEW_PAGE_WIZARD: o.newPageWizard = flag(id); return true;
    case IDC_OPT_CHANGE_BACKGROUND: o.changeBackgroundOnTab = flag(id); return true;
    case IDC_OPT_REVERSE_TAB: o.reverseTabOrder = flag(id); return true;
    // Turning the picture on or off also enables or disables the path, browse and tab-switch
    // controls.
    case IDC_OPT_BACKGROUND:
        o.backgroundOn = flag(id);
        EnableBackgroundControls();
        return true;
    case IDC_OPT_BACKGROUND_BROWSE: ChooseBackground(); return true;
    // OK and Cancel are taken here with no action, so the base page's handling never sees them.
    case IDOK:
    case IDCANCEL: return true;
    default: return fw::CPropertyPage::OnCommand(id, code, control);
    }
}

} // namespace lhl
