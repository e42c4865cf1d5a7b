// The data cleaner as a real process against a real data folder.
#include "Program.h"
#include "TestSupport.h"

using lhltest::DataFolder;
using lhltest::FileExists;

namespace {

// Every test starts from the state CleanLauncherState prepares, with the data folder already made,
// so a test about a missing folder has to remove it itself.
class Cleaner : public lhltest::CleanLauncherState {
protected:
    void SetUp() override {
        CleanLauncherState::SetUp();
        ::CreateDirectoryW(DataFolder().c_str(), nullptr);
    }
    // The cleaner runs as a separate process and must end by itself within 30 seconds with exit
    // code 0; a failed ASSERT here returns only from this helper, not from the calling test.
    static void RunCleaner() {
        lhltest::Program cleaner;
        ASSERT_TRUE(cleaner.Start(lhltest::kCleanerExe));
        ASSERT_TRUE(cleaner.WaitForExit(30000)) << "the cleaner did not end by itself";
        EXPECT_EQ(cleaner.ExitCode(), 0u);
    }
    // Three bytes are enough to make a real, non-empty file for the cleaner to find.
    static void MakeFile(const std::wstring& path) { lhltest::WriteBytes(path, {1, 2, 3}); }
};

} // namespace

TEST_F(Cleaner, DeletesTheFilesAndLeavesSubFoldersWithTheirContents) {
    MakeFile(DataFolder() + L"pages_info.dat");
    MakeFile(DataFolder() + L"Lanternhop_LauncherConfig.dat");
    MakeFile(DataFolder() + L"Lanternhop_LauncherConfig.dat_bak");
    ::CreateDirectoryW((DataFolder() + L"Shortcut").c_str(), nullptr);
    // A file inside a sub-folder shows whether the cleaner descends: it must delete only the data
    // folder's own files and keep the folder itself.
    MakeFile(DataFolder() + L"Shortcut\\tool.lnk");

    RunCleaner();
    EXPECT_FALSE(FileExists(DataFolder() + L"pages_info.dat"));
    EXPECT_FALSE(FileExists(DataFolder() + L"Lanternhop_LauncherConfig.dat"));
    EXPECT_FALSE(FileExists(DataFolder() + L"Lanternhop_LauncherConfig.dat_bak"));
    EXPECT_TRUE(FileExists(DataFolder() + L"Shortcut\\tool.lnk")) << "the cleaner went into a sub-folder";
    EXPECT_TRUE(lhltest::FolderExists(DataFolder())) << "the data folder itself was removed";
}

TEST_F(Cleaner, AReadOnlyFileStaysAndTheOthersStillGo) {
    MakeFile(DataFolder() + L"a.dat");
    MakeFile(DataFolder() + L"locked.dat");
    MakeFile(DataFolder() + L"z.dat");
    ::SetFileAttributesW((DataFolder() + L"locked.dat").c_str(), FILE_ATTRIBUTE_READONLY);
    RunCleaner();
    EXPECT_TRUE(FileExists(DataFolder() + L"locked.dat"));
    EXPECT_FALSE(FileExists(DataFolder() + L"a.dat"));
    EXPECT_FALSE(FileExists(DataFolder() + L"z.dat")) << "the cleaner stopped at the read-only file";
}

TEST_F(Cleaner, WithoutADataFolderItEndsAndChangesNothing) {
    // Undoes the folder that SetUp made, so the cleaner meets no data folder at all.
    lhltest::RemoveFolder(DataFolder());
    RunCleaner();
    EXPECT_FALSE(lhltest::FolderExists(DataFolder())) << "the cleaner created the data folder";
}

TEST_F(Cleaner, RunningTwiceInARowIsHarmless) {
    MakeFile(DataFolder() + L"pages_info.dat");
    RunCleaner();
    // The second run finds the folder already emptied and must still end with exit code 0.
    RunCleaner();
    EXPECT_FALSE(FileExists(DataFolder() + L"pages_info.dat"));
    EXPECT_TRUE(lhltest::FolderExists(DataFolder()));
}

// The cleaner of a portable copy (beside a file named "portable") cleans that copy's "Data",
// never the data of the user's installed launcher.
TEST_F(Cleaner, APortableCopysCleanerCleansOnlyItsOwnData) {
    // The fixed folder is removed first so that leftovers from an earlier run cannot change the
    // outcome.
    const std::wstring copy = L"C:\\lhl-portable-cleaner\\";
    lhltest::RemoveFolder(copy);
    ::CreateDirectoryW(copy.c_str(), nullptr);
    ::CreateDirectoryW((copy + L"Data").c_str(), nullptr);
    ASSERT_TRUE(::CopyFileW((lhltest::BinFolder() + lhltest::kCleanerExe).c_str(), (copy + lhltest::kCleanerExe).c_str(), FALSE));
    MakeFile(copy + L"portable");
    MakeFile(copy + L"Data\\pages_info.dat");
    // The user's own pages file sits beside the copy's one and must survive.
    MakeFile(DataFolder() + L"pages_info.dat");

    lhltest::Program cleaner;
    // Started from the copy's full quoted path, so the copy's "portable" file is beside the
    // running cleaner.
    ASSERT_TRUE(cleaner.StartCommand(L"\"" + copy + lhltest::kCleanerExe + L"\"", copy + lhltest::kCleanerExe));
    ASSERT_TRUE(cleaner.WaitForExit(30000));
    EXPECT_FALSE(FileExists(copy + L"Data\\pages_info.dat")) << "the copy's data stayed";
    EXPECT_TRUE(FileExists(DataFolder() + L"pages_info.dat")) << "the user's own data went";
    EXPECT_TRUE(FileExists(copy + L"portable"));
    lhltest::RemoveFolder(copy);
}
