/*
 * Manages one child process at a time through a single PROCESS_INFORMATION. Start and StartCommand
 * first kill any earlier process, then launch with BinFolder as the working directory. Every wait
 * uses PumpUntil with a condition that also becomes true once the process has ended, so a program
 * that exits early ends the wait without a result. Kill, which the destructor also calls,
 * terminates the process and closes and clears its handles.
 */
#include "Program.h"
#include "PanelLookup.h"
#include "PanelMessages.h"
#include "TestSupport.h"
#include <vector>

namespace lhltest {

Program::~Program() {
    Kill();
}

bool Program::Start(const std::wstring& exe, const std::wstring& tail) {
    // The path is quoted because the program file names can contain spaces.
    std::wstring commandLine = L"\"" + BinFolder() + exe + L"\"";
    if (!tail.empty()) commandLine += L" " + tail;
    return StartCommand(commandLine);
}

bool Program::StartCommand(const std::wstring& commandLine, const std::wstring& programFile) {
    Kill();
    // CreateProcessW needs a writable, NUL-terminated command-line buffer, so the string is copied
    // into one.
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // With no program file, the first token of the command line selects the program.
    const wchar_t* application = programFile.empty() ? nullptr : programFile.c_str();
    return ::CreateProcessW(application, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            BinFolder().c_str(), &startup, &m_process) != FALSE;
}

bool Program::WaitForExit(DWORD timeoutMs) {
    // When no process was started, it counts as already ended.
    if (!m_process.hProcess) return true;
    return PumpUntil([this] { return ::WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0; },
                     timeoutMs);
}

DWORD Program::ExitCode() const {
    // STILL_ACTIVE is reported both while the process is running and when there is no process.
    DWORD code = STILL_ACTIVE;
    if (m_process.hProcess) ::GetExitCodeProcess(m_process.hProcess, &code);
    return code;
}

bool Program::IsRunning() const {
    return m_process.hProcess && ::WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT;
}

HWND Program::WaitForWindow(const wchar_t* className, const wchar_t* title, DWORD timeoutMs) const {
    HWND found = nullptr;
    const DWORD pid = m_process.dwProcessId;
    PumpUntil(
        [&] {
            HWND candidate = nullptr;
            // Passing the previous match steps on through every top-level window of that class and
            // title, so a window of another process does not hide this one's.
            while ((candidate = ::FindWindowExW(nullptr, candidate, className, title)) != nullptr) {
                DWORD owner = 0;
                ::GetWindowThreadProcessId(candidate, &owner);
                if (owner == pid) {
                    found = candidate;
                    return true;
                }
            }
            return !IsRunning();
        },
        timeoutMs);
    return found;
}

HWND Program::WaitForPanel(DWORD timeoutMs) const {
    HWND found = nullptr;
    PumpUntil([&] { return (found = lhl::FindLauncherPanel(m_process.dwProcessId)) != nullptr || !IsRunning(); },
              timeoutMs);
    return found;
}

HWND Program::WaitForBox(DWORD timeoutMs) const {
    HWND found = nullptr;
    const DWORD pid = m_process.dwProcessId;
    PumpUntil(
        [&] {
            HWND candidate = nullptr;
            while ((candidate = ::FindWindowExW(nullptr, candidate, L"#32770", nullptr)) != nullptr) {
                DWORD owner = 0;
                ::GetWindowThreadProcessId(candidate, &owner);
                // "#32770" is the dialog class; a window that carries the panel property is the
                // panel itself and is skipped.
                if (owner == pid && ::IsWindowVisible(candidate) && !::GetPropW(candidate, lhl::kPanelProperty)) {
                    found = candidate;
                    return true;
                }
            }
            return !IsRunning();
        },
        timeoutMs);
    return found;
}

void Program::Kill() {
    if (!m_process.hProcess) return;
    // A killed process exits with code 99, and the wait for it is capped at 5 seconds.
    if (IsRunning()) {
        ::TerminateProcess(m_process.hProcess, 99);
        ::WaitForSingleObject(m_process.hProcess, 5000);
    }
    ::CloseHandle(m_process.hThread);
    ::CloseHandle(m_process.hProcess);
    // Clearing the structure makes a later Kill or the destructor do nothing, since hProcess is
    // now null.
    m_process = PROCESS_INFORMATION{};
}

} // namespace lhltest
