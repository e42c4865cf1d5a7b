// A portable copy as a user carries it: a folder with the program and a file named "portable",
// run beside an installed launcher, moved between drive letters, started on a computer whose
// user has pages of their own.
#include "ButtonEx.h"
#include "FindView.h"
#include "LauncherConfig.h"
#include "PanelHarness.h"
#include "PanelMessages.h"
#include "PortableData.h"
#include "ProfileSnapshot.h"
#include "Program.h"
#include "ShellFolder.h"
#include "TestSupport.h"
#include "resource.h"
#include <prsht.h>
#include <shlobj.h>
#include <algorithm>
#include <functional>
#include <map>

using namespace lhl;
using lhltest::BinFolder;
using lhltest::DataFolder;
using lhltest::Program;

namespace {

constexpr DWORD kStartTimeout = 30000;
constexpr const wchar_t* kCopyFolder = L"C:\\lhl-portable\\";

std::wstring DataOf(const std::wstring& programFolder) { return programFolder + L"Data\\"; }

void CopyOrFail(const std::wstring& from, const std::wstring& to) {
    ASSERT_TRUE(::CopyFileW(from.c_str(), to.c_str(), FALSE)) << "could not copy " << from.c_str();
}

// The files of a folder and of its sub-folders, by path, with their bytes.
void ReadTree(const std::wstring& folder, std::map<std::wstring, std::vector<uint8_t>>& files, const std::wstring& under = L"") {
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW((folder + under + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ReadTree(folder, files, under + name + L"\\");
        else files[under + name] = lhltest::ReadBytes(folder + under + name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// Whether a page file of the data folder holds the text, as an item's saved target.
bool PagesHold(const std::wstring& dataFolder, const std::wstring& text) {
    std::map<std::wstring, std::vector<uint8_t>> files;
    ReadTree(dataFolder, files);
    const auto* first = reinterpret_cast<const uint8_t*>(text.data());
    const std::vector<uint8_t> needle(first, first + text.size() * sizeof(wchar_t));
    for (const auto& [name, bytes] : files)
        if (name.rfind(L"pages_info", 0) == 0 && std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end())
            return true;
    return false;
}

// The launcher, its hook library, the cleaner and the default background in a folder of their
// own, marked portable.
void MakePortableCopy(const std::wstring& folder) {
    ::CreateDirectoryW(folder.c_str(), nullptr);
    ::CreateDirectoryW((folder + L"Images").c_str(), nullptr);
    for (const wchar_t* file : {lhltest::kLauncherExe, L"QuenvidTools.dll", lhltest::kCleanerExe, L"Images\\default.bmp"})
        CopyOrFail(BinFolder() + file, folder + file);
    lhltest::WriteBytes(folder + L"portable", {});
}

class PortableCopy : public lhltest::CleanLauncherState {
protected:
    void SetUp() override {
        CleanLauncherState::SetUp();
        lhltest::RemoveFolder(kCopyFolder);
        MakePortableCopy(kCopyFolder);
        lhltest::WriteTestSettings();
    }
    void TearDown() override {
        lhltest::RemoveFolder(kCopyFolder);
        CleanLauncherState::TearDown();
    }
    // The copy has run before: its data folder holds the test settings, so nothing is offered.
    static void GiveTheCopySettings() {
        ::CreateDirectoryW(DataOf(kCopyFolder).c_str(), nullptr);
        CopyOrFail(DataFolder() + kConfigFileName, DataOf(kCopyFolder) + kConfigFileName);
    }
    static bool Start(Program& program, const std::wstring& tail = L"") {
        const std::wstring exe = std::wstring(kCopyFolder) + lhltest::kLauncherExe;
        return program.StartCommand(L"\"" + exe + L"\"" + (tail.empty() ? L"" : L" " + tail), exe);
    }
    static void HandOver(bool portable, const std::wstring& path) {
        Program second;
        ASSERT_TRUE(portable ? Start(second, path) : second.Start(lhltest::kLauncherExe, path));
        ASSERT_TRUE(second.WaitForExit(kStartTimeout)) << "the second start kept running";
        EXPECT_EQ(second.ExitCode(), 0u) << "the path was not handed over: " << path.c_str();
    }
    static void Exit(Program& program, HWND panel) {
        ::PostMessageW(panel, WM_CLOSE, 0, 0);
        if (!program.WaitForExit(kStartTimeout)) {
            HWND box = program.WaitForBox(100);
            wchar_t title[200] = {}, text[500] = {};
            if (box) ::GetWindowTextW(box, title, 200);
            if (box) ::GetDlgItemTextW(box, 0xFFFF, text, 500);
            FAIL() << "the launcher did not end; open box: " << (box ? "yes " : "no ") << title << " / " << text;
        }
    }
};

} // namespace

// The installed launcher's key and data are there, as on a computer the stick is plugged into;
// a whole session of the portable copy (a new page, page switches, a hand-over, the options
// stored with OK, Exit) changes none of them and writes all its own data beside the program.
TEST_F(PortableCopy, LeavesTheRegistryAndTheUsersDataAsTheyWere) {
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\QuenvidWorks\\Lanternhop", L"index", REG_DWORD,
                                "\x02\0\0\0", 4), ERROR_SUCCESS);
    GiveTheCopySettings();
    // Where a launcher keeps anything of the user's: its key, start-up, Explorer's menu and the
    // user's application data.
    lhltest::ProfileScope scope;
    scope.keys = {L"Software\\QuenvidWorks", L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                  L"Software\\Classes\\*\\shellex", L"Software\\Classes\\Directory\\shellex"};
    scope.folders = {fw::ShellFolderPath(CSIDL_APPDATA)};
    scope.contents = true;
    const lhltest::ProfileSnapshot profile(scope);
    Program launcher;
    ASSERT_TRUE(Start(launcher));
    HWND panel = launcher.WaitForPanel(kStartTimeout);
    ASSERT_NE(panel, nullptr);
    ::SendMessageW(panel, WM_COMMAND, ID_PAGE_NEW, 0);
    ::SendMessageW(panel, UM_SWITCH_PAGE, 1, 0);
    ::SendMessageW(panel, UM_SWITCH_PAGE, 2, 0);
    const std::wstring handed = L"C:\\handed to the portable copy.txt";
    HandOver(true, handed);
    ::PostMessageW(panel, WM_COMMAND, ID_TRAY_OPTIONS, 0);
    HWND sheet = launcher.WaitForBox(kStartTimeout);
    ASSERT_NE(sheet, nullptr) << "the options did not open";
    ::PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    ASSERT_TRUE(lhltest::PumpUntil([&] { return !::IsWindow(sheet); }, 10000)) << "OK did not close the options";
    Exit(launcher, panel);

    for (const std::wstring& change : profile.Changes()) ADD_FAILURE() << "changed on the computer: " << change.c_str();
    EXPECT_TRUE(PagesHold(DataOf(kCopyFolder), handed)) << "the handed-over path is not in the copy's pages";
    EXPECT_TRUE(lhltest::FileExists(DataOf(kCopyFolder) + kPortableFileName)) << "the shown page was kept nowhere";
    EXPECT_FALSE(lhltest::FileExists(std::wstring(kCopyFolder) + L"tmp_swap.dat"));
}

// Each works on its own data: a second start of either hands its path to its own panel only.
TEST_F(PortableCopy, RunsBesideTheInstalledLauncherEachTakingItsOwnPaths) {
    GiveTheCopySettings();
    Program installed, portable;
    ASSERT_TRUE(installed.Start(lhltest::kLauncherExe));
    HWND installedPanel = installed.WaitForPanel(kStartTimeout);
    ASSERT_TRUE(Start(portable));
    HWND portablePanel = portable.WaitForPanel(kStartTimeout);
    ASSERT_NE(installedPanel, nullptr);
    ASSERT_NE(portablePanel, nullptr) << "the portable copy handed over to the installed launcher instead of starting";
    const std::wstring forInstalled = L"C:\\for the installed launcher.txt";
    const std::wstring forPortable = L"C:\\for the portable copy.txt";
    HandOver(false, forInstalled);
    HandOver(true, forPortable);
    // The same copy started by its short name is the same instance.
    const std::wstring exe = std::wstring(kCopyFolder) + lhltest::kLauncherExe;
    wchar_t shortExe[MAX_PATH] = {};
    ASSERT_GT(::GetShortPathNameW(exe.c_str(), shortExe, MAX_PATH), 0u);
    const std::wstring byShortName = L"C:\\by the short name.txt";
    Program second;
    ASSERT_TRUE(second.StartCommand(std::wstring(shortExe) + L" \"" + byShortName + L"\"", shortExe));
    ASSERT_TRUE(second.WaitForExit(kStartTimeout));
    EXPECT_EQ(second.ExitCode(), 0u);
    Exit(portable, portablePanel);
    Exit(installed, installedPanel);

    EXPECT_TRUE(PagesHold(DataFolder(), forInstalled));
    EXPECT_FALSE(PagesHold(DataFolder(), forPortable));
    EXPECT_TRUE(PagesHold(DataOf(kCopyFolder), forPortable));
    EXPECT_TRUE(PagesHold(DataOf(kCopyFolder), byShortName)) << "started by its short name, the copy ran twice";
    EXPECT_FALSE(PagesHold(DataOf(kCopyFolder), forInstalled));
}

// The first start with an empty data folder asks once. Yes copies the pages and the shortcut
// copies (the user's own stay as they were, byte for byte); No starts empty and copies nothing.
TEST_F(PortableCopy, OffersTheUsersPagesOnItsFirstStartAndCopiesThemOnlyWhenAsked) {
    const std::wstring shortcut = DataFolder() + L"Shortcut\\tool.lnk";
    lhltest::MakeShortcutToRecorder(shortcut);
    {
        CLanternhopDlg installed;
        ASSERT_TRUE(installed.Create());
        ASSERT_EQ(installed.Store()->AddFileItem(shortcut), 0);
        installed.DestroyWindow();
    }
    std::map<std::wstring, std::vector<uint8_t>> users;
    ReadTree(DataFolder(), users);
    for (int answer : {IDNO, IDYES}) {
        lhltest::RemoveFolder(DataOf(kCopyFolder));
        Program launcher;
        ASSERT_TRUE(Start(launcher));
        HWND box = launcher.WaitForBox(kStartTimeout);
        ASSERT_NE(box, nullptr) << "nothing was offered";
        ::PostMessageW(box, WM_COMMAND, answer, 0);
        HWND panel = launcher.WaitForPanel(kStartTimeout);
        ASSERT_NE(panel, nullptr);
        std::map<std::wstring, std::vector<uint8_t>> copied;
        ReadTree(DataOf(kCopyFolder), copied);
        Exit(launcher, panel);

        std::map<std::wstring, std::vector<uint8_t>> usersAfter;
        ReadTree(DataFolder(), usersAfter);
        EXPECT_EQ(usersAfter, users) << "the user's own data changed";
        if (answer == IDYES) {
            for (const auto& [name, bytes] : users)
                EXPECT_EQ(copied[name], bytes) << "not copied as it was: " << name.c_str();
        } else {
            EXPECT_FALSE(PagesHold(DataOf(kCopyFolder), shortcut)) << "No still brought the pages";
            EXPECT_EQ(copied.count(L"Shortcut\\tool.lnk"), 0u);
        }
    }
    Program again;
    ASSERT_TRUE(Start(again));
    HWND panel = again.WaitForPanel(kStartTimeout);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(again.WaitForBox(1000), nullptr) << "asked again with pages in the data folder";
    Exit(again, panel);
}

// A copy that cannot write its data (a write-protected stick; here "Data" is a file) says so,
// and says that the pages it was asked to bring stayed where they were.
TEST_F(PortableCopy, SaysSoWhenItsDataCannotBeWritten) {
    lhltest::WriteBytes(std::wstring(kCopyFolder) + L"Data", {'x'});
    std::map<std::wstring, std::vector<uint8_t>> users;
    ReadTree(DataFolder(), users);
    Program launcher;
    ASSERT_TRUE(Start(launcher));
    std::vector<std::wstring> said;
    for (int answer : {IDYES, IDOK, IDOK}) {
        HWND box = launcher.WaitForBox(kStartTimeout);
        ASSERT_NE(box, nullptr) << "after: " << (said.empty() ? L"" : said.back().c_str());
        wchar_t text[1000] = {};
        ::GetDlgItemTextW(box, 0xFFFF, text, 1000);
        said.push_back(text);
        ::PostMessageW(box, WM_COMMAND, answer, 0);
        ASSERT_TRUE(lhltest::PumpUntil([&] { return !::IsWindow(box); }, 5000));
    }
    HWND panel = launcher.WaitForPanel(kStartTimeout);
    ASSERT_NE(panel, nullptr);
    Exit(launcher, panel);
    EXPECT_NE(said[1].find(L"could not be copied"), std::wstring::npos) << said[1].c_str();
    EXPECT_NE(said[2].find(DataOf(kCopyFolder)), std::wstring::npos) << said[2].c_str();
    std::map<std::wstring, std::vector<uint8_t>> usersAfter;
    ReadTree(DataFolder(), usersAfter);
    EXPECT_EQ(usersAfter, users);
}

namespace {

// A stick seen as M: on one computer and as N: on another: the test run gives the prefix both
// drives, each a folder of drive C:, and moving the stick's folder from one to the other is
// unplugging it here and plugging it in there.
class PortableOnAStick : public lhltest::PanelTest {
protected:
    static constexpr const wchar_t* kOnM = L"C:\\lhl-drive-m\\Stick";
    static constexpr const wchar_t* kOnN = L"C:\\lhl-drive-n\\Stick";

    void SetUp() override {
        CleanLauncherState::SetUp();
        if (::GetDriveTypeW(L"M:\\") == DRIVE_NO_ROOT_DIR || ::GetDriveTypeW(L"N:\\") == DRIVE_NO_ROOT_DIR)
            GTEST_SKIP() << "this run made no drives M: and N:";
        lhltest::RemoveFolder(kOnM);
        lhltest::RemoveFolder(kOnN);
        lhltest::WriteTestSettings();
        for (const wchar_t* folder : {L"M:\\Stick", L"M:\\Stick\\Launcher", L"M:\\Stick\\Launcher\\Data", L"M:\\Stick\\Tools", L"C:\\lhl-local"})
            ::CreateDirectoryW(folder, nullptr);
        lhltest::WriteBytes(L"M:\\Stick\\Launcher\\portable", {});
        CopyOrFail(DataFolder() + kConfigFileName, std::wstring(L"M:\\Stick\\Launcher\\Data\\") + kConfigFileName);
        CopyOrFail(BinFolder() + L"lhl_record_run.exe", L"M:\\Stick\\Tools\\stick tool.exe");
        CopyOrFail(BinFolder() + L"lhl_record_run.exe", L"C:\\lhl-local\\local tool.exe");
        m_programFolder = L"M:\\Stick\\Launcher\\";
        OpenPanel();
    }
    void TearDown() override {
        ClosePanel();
        lhltest::RemoveFolder(kOnM);
        lhltest::RemoveFolder(kOnN);
        lhltest::RemoveFolder(L"C:\\lhl-local");
        CleanLauncherState::TearDown();
    }
    void MoveStickToN() {
        ClosePanel();
        ASSERT_TRUE(::MoveFileW(kOnM, kOnN));
        m_programFolder = L"N:\\Stick\\Launcher\\";
        OpenPanel();
    }
    // The command line the recorder in `folder` was started with, once `open` ran; "" when none.
    static std::wstring RanIn(const std::wstring& folder, const std::function<void()>& open) {
        const std::wstring marker = folder + L"ran.txt";
        ::DeleteFileW(marker.c_str());
        open();
        std::vector<uint8_t> bytes;
        lhltest::PumpUntil([&] { return lhltest::FileExists(marker) && !(bytes = lhltest::ReadBytes(marker)).empty(); }, 10000);
        return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    }
};

} // namespace

// Saved on M:, the items on the stick open, are shown and are found on N:, while their saved
// targets stay as written; the item on C: is left alone.
TEST_F(PortableOnAStick, ItemsOnTheStickFollowItToAnotherDriveLetter) {
    ASSERT_TRUE(Config().IsPortable());
    ASSERT_EQ(Store().AddFileItem(L"M:\\Stick\\Tools\\stick tool.exe"), 0);
    ASSERT_EQ(Store().AddFileItem(L"C:\\lhl-local\\local tool.exe"), 0);
    MoveStickToN();
    ASSERT_FALSE(lhltest::FileExists(L"M:\\Stick\\Tools\\stick tool.exe"));

    CButtonEx* onStick = Store().ButtonAtCell(1);
    CButtonEx* onC = Store().ButtonAtCell(2);
    ASSERT_TRUE(onStick && onC);
    EXPECT_EQ(onStick->GetTarget(), L"M:\\Stick\\Tools\\stick tool.exe") << "the saved target was rewritten";
    EXPECT_EQ(onStick->ShownTarget(), L"N:\\Stick\\Tools\\stick tool.exe");
    EXPECT_EQ(onC->ShownTarget(), L"C:\\lhl-local\\local tool.exe");
    EXPECT_NE(RanIn(L"N:\\Stick\\Tools\\", [&] {
                  for (wchar_t ch : std::wstring(L"STICK")) PressKey(ch);
                  ASSERT_EQ(m_panel->Find()->MatchCount(), 1u) << "type to find did not find the item on the stick";
                  PressKey(VK_RETURN);
              }).find(L"N:\\Stick\\Tools\\stick tool.exe"),
              std::wstring::npos)
        << "Enter on the match did not open it from N:";
    EXPECT_NE(RanIn(L"N:\\Stick\\Tools\\", [&] { onStick->LaunchItem(); }).find(L"N:\\Stick"), std::wstring::npos);
    EXPECT_NE(RanIn(L"C:\\lhl-local\\", [&] { onC->LaunchItem(); }).find(L"C:\\lhl-local\\local tool.exe"), std::wstring::npos);
}

// The decision itself, over drives this prefix cannot have: a target on an earlier drive of the
// data folder is taken from the drive it runs from now only where it is there; a brought
// shortcut copy is the data folder's own copy of that name.
TEST(PortableTargets, OnlyTheFoldersEarlierDrivesMoveAndOnlyToAFileThatIsThere) {
    // E: is no drive now, but D: still holds its own copy of the path.
    const auto there = [](const std::wstring& path) { return path[0] != L'E' && path[0] != L'e' && path != L"F:\\Tools\\gone.exe"; };
    EXPECT_EQ(TargetOnDriveNow(L"E:\\Tools\\app.exe", L"E", L'F', there), L"F:\\Tools\\app.exe");
    EXPECT_EQ(TargetOnDriveNow(L"e:\\Tools\\app.exe", L"GE", L'f', there), L"F:\\Tools\\app.exe");
    EXPECT_EQ(TargetOnDriveNow(L"E:\\Tools\\gone.exe", L"E", L'F', there), L"E:\\Tools\\gone.exe");
    EXPECT_EQ(TargetOnDriveNow(L"D:\\Tools\\app.exe", L"DE", L'F', there), L"D:\\Tools\\app.exe")
        << "a saved path that still names a file is the item";
    EXPECT_EQ(TargetOnDriveNow(L"D:\\Other\\app.exe", L"E", L'F', there), L"D:\\Other\\app.exe");
    EXPECT_EQ(TargetOnDriveNow(L"\\\\server\\share\\app.exe", L"E", L'F', there), L"\\\\server\\share\\app.exe");
    EXPECT_EQ(TargetOnDriveNow(L"E:\\Tools\\app.exe", L"E", 0, there), L"E:\\Tools\\app.exe"); // a stick on a network path

    const std::wstring own = L"F:\\Launcher\\Data\\Shortcut\\";
    EXPECT_EQ(BroughtShortcutHere(L"C:\\Users\\ann\\AppData\\Roaming\\LHLauncher\\Shortcut\\tool.lnk", own, there),
              own + L"tool.lnk");
    EXPECT_EQ(BroughtShortcutHere(L"C:\\Users\\ann\\Links\\tool.lnk", own, there), L"");

    PortableState state{true, 4, L"FE"};
    PortableState read;
    ASSERT_TRUE(DecodePortableState(EncodePortableState(state), read));
    EXPECT_EQ(read.shownPage, 4u);
    EXPECT_EQ(read.drives, L"FE");
    std::vector<uint8_t> damaged = EncodePortableState(state);
    damaged.resize(damaged.size() - 1);
    EXPECT_FALSE(DecodePortableState(damaged, read));
}
