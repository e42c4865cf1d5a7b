/*
 * Runs a real launcher panel inside the test process and drives it the way Windows and a user
 * would. PanelTest::SetUp cleans the launcher state, writes the test settings and only then opens
 * the panel, so the panel reads those settings. TearDown closes the panel before the state is
 * cleaned. Each action sends or posts a message, then drains this thread's queue so posted
 * follow-up work finishes before the test checks anything. BareStore builds a PageStore on a plain
 * popup window, with no panel at all.
 */
#include "PanelHarness.h"
#include "Dpi.h"
#include "PanelMessages.h"

namespace lhltest {

// A fresh LauncherConfig is saved over the config file; if the save fails, ASSERT_EQ fails the
// current test and leaves this function at once.
void WriteTestSettings(int unitsPerRow, bool showingKeys) {
    lhl::LauncherConfig config;
    config.Settings().unitsPerRow = unitsPerRow;
    config.Settings().soundEnabled = 0;
    config.Settings().useHotKey = showingKeys ? 1 : 0;
    config.Settings().ctrlTwice = showingKeys ? 1 : 0;
    // With the wizard off, New Page adds a page at once unless a test turns the wizard on.
    config.Settings().newPageWizard = 0; // New Page adds at once unless a test asks for the wizard
    ASSERT_EQ(config.SaveConfig(lhl::kConfigFileName), 0);
}

void PanelTest::SetUp() {
    CleanLauncherState::SetUp();
    WriteTestSettings();
    OpenPanel();
}

void PanelTest::TearDown() {
    ClosePanel();
    CleanLauncherState::TearDown();
}

// An empty m_programFolder selects the default constructor; a named folder makes the panel the
// copy of the program there.
void PanelTest::OpenPanel() {
    m_panel = m_programFolder.empty() ? std::make_unique<lhl::CLanternhopDlg>()
                                      : std::make_unique<lhl::CLanternhopDlg>(m_programFolder);
    ASSERT_TRUE(m_panel->Create()) << "the panel could not be created";
    ASSERT_NE(m_panel->Store(), nullptr) << "the first show did not build the pages";
    Settle();
}

void PanelTest::ClosePanel() {
    // Returns at once when no panel is held, so closing twice, or closing from TearDown after
    // Restart, does nothing more.
    if (!m_panel) return;
    // Pending posted messages are handled while the panel window still exists.
    Settle();
    m_panel->DestroyWindow();
    m_panel.reset();
}

void PanelTest::Restart() {
    ClosePanel();
    OpenPanel();
}

void PanelTest::EmptyData() {
    EmptyFolder(DataFolder());
    DeleteLauncherRegistryKey();
    // The test settings are written again after the data is wiped, so the next panel starts from
    // the same grid and keys.
    WriteTestSettings();
}

void PanelTest::SwitchTo(uint32_t number) {
    ::SendMessageW(PanelWindow(), lhl::UM_SWITCH_PAGE, number, 0);
    Settle();
}

POINT PanelTest::CellCentre(uint32_t cell) {
    // Cell numbers are 1-based; cell 0 wraps to a huge index, and at() throws for it. A rect of
    // {10, 20, 60, 70} gives the centre (35, 45).
    const RECT& rc = Store().Cells().at(cell - 1).rect;
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

void PanelTest::ChangeDpi(UINT dpi, int left, int top) {
    const RECT now = m_panel->GetWindowRect();
    const UINT before = m_panel->Dpi();
    // The current size is scaled by new over old DPI: a width of 400 going from 96 to 144 DPI
    // becomes MulDiv(400, 144, 96) = 600.
    const int width = ::MulDiv(now.right - now.left, static_cast<int>(dpi), static_cast<int>(before));
    const int height = ::MulDiv(now.bottom - now.top, static_cast<int>(dpi), static_cast<int>(before));
    RECT suggested{left, top, left + width, top + height};
    ::SendMessageW(PanelWindow(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    Settle();
}

void PanelTest::Settle() {
    MSG msg;
    // With a null window, every message for this thread is removed, including those posted to the
    // panel's child buttons.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

namespace {

void SetKeyDown(WORD key, bool down) {
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    // The whole thread state is read first so that only this key changes; the 0x80 bit marks a key
    // as down.
    state[key] = down ? 0x80 : 0;
    ::SetKeyboardState(state);
}

LPARAM KeyFlags(WORD key, bool release) {
    const LPARAM scan = static_cast<LPARAM>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    // The repeat count is 1 and the scan code sits from bit 16; a release also sets bits 30 and
    // 31, the previous state and the transition.
    return 1 | scan | (release ? (LPARAM{3} << 30) : 0);
}

} // namespace

void PanelTest::PressKey(WORD key, bool ctrl) {
    HWND panel = PanelWindow();
    if (ctrl) {
        SetKeyDown(VK_CONTROL, true);
        ::PostMessageW(panel, WM_KEYDOWN, VK_CONTROL, KeyFlags(VK_CONTROL, false));
    }
    ::PostMessageW(panel, WM_KEYDOWN, key, KeyFlags(key, false));
    ::PostMessageW(panel, WM_KEYUP, key, KeyFlags(key, true));
    // The key goes down and comes up while Ctrl is still held, so the panel sees a Ctrl chord.
    SettleThroughPanelLoop();
    if (ctrl) {
        ::PostMessageW(panel, WM_KEYUP, VK_CONTROL, KeyFlags(VK_CONTROL, true));
        SettleThroughPanelLoop();
        // Ctrl is cleared so that later key presses in the test do not see it held.
        SetKeyDown(VK_CONTROL, false);
    }
}

void PanelTest::SettleThroughPanelLoop() {
    MSG msg;
    // The null check on m_panel comes first, because PanelWindow dereferences the panel.
    while (m_panel && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A true result means the panel used the message itself, so it is not dispatched again.
        if (m_panel->PreTranslateMessage(&msg)) continue;
        if (::IsDialogMessageW(PanelWindow(), &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

std::wstring PanelTest::MakeFile(const std::wstring& name) {
    const std::wstring folder = DataFolder() + L"items\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    // Writes a one-byte file; CreateDirectoryW fails harmlessly when the folder already exists.
    WriteBytes(folder + name, {'x'});
    return folder + name;
}

BareStore::BareStore(int gridLeft, int gridTop, int gridRight, int gridBottom) {
    // A 400 x 400 hidden popup serves as the parent for the tab and the grid.
    m_parent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 400, nullptr, nullptr, nullptr, nullptr);
    m_config = std::make_unique<lhl::LauncherConfig>();
    m_config->Settings().unitsPerRow = 4;
    m_config->Settings().soundEnabled = 0;
    m_config->SetPanelWindow(m_parent);
    m_firstTab.Create(L"1", WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 20}, m_parent, 1001);
    m_store = std::make_unique<lhl::PageStore>(m_config.get());
    m_store->SetParentWindow(m_parent);
    // The parent sits at the screen's origin, so screen and client coordinates agree.
    ::SetWindowPos(m_parent, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The End marker runs from 250 to 300, so the tab strip up to it leaves that 50-wide marker at
    // its end.
    const RECT endMarker{250, 300, 300, 320};
    m_store->SetTabWidth(endMarker);
    m_store->InitFirstPage(&m_firstTab, RECT{0, 0, 50, 20}, endMarker);
    m_store->BuildGrid(gridLeft, gridTop, gridRight, gridBottom);
}

BareStore::~BareStore() {
    // The store is released before the tab button and the parent window it points at.
    m_store.reset();
    m_firstTab.DestroyWindow();
    ::DestroyWindow(m_parent);
}

} // namespace lhltest
