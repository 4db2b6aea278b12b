#include "RunSoftwareUtil.h"

#include <cstdio>
#include <vector>

CRunSoftwareUtil::CRunSoftwareUtil() : jobHandle(CreateJobObjectA(nullptr, nullptr)) {
    if (!jobHandle) return;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    // Closing the job's last handle, which happens when this process ends, ends the programs in
    // it; a program that crashes ends without the platform's error dialog.
    limits.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    SetInformationJobObject(jobHandle.get(), JobObjectExtendedLimitInformation, &limits, sizeof(limits));
}

std::shared_ptr<CRunSoftwareUtil> CRunSoftwareUtil::GetInstance() {
    // A function-local static is created exactly once, whichever thread asks first.
    static const std::shared_ptr<CRunSoftwareUtil> instance(new CRunSoftwareUtil());
    return instance;
}

std::wstring CRunSoftwareUtil::BuildCommandLine(const std::wstring& program, const std::wstring& parameters) {
    if (program.empty()) return parameters;
    return L"\"" + program + L"\" " + parameters;
}

int CRunSoftwareUtil::Run(const std::wstring& program, const std::wstring& parameters, DWORD* exitCode) {
    std::wstring commandLine = BuildCommandLine(program, parameters);
    // CreateProcessW may write into its command line: give it a buffer of its own.
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');

    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_FORCEOFFFEEDBACK;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION started = {};
    // Nothing is redirected, so the program inherits no handles (sockets and files of this
    // process stay ours).
    // Started suspended and put in the job before it runs: otherwise this process could end in
    // between, and the program (and whatever it starts) would outlive it.
    if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &startup,
                        &started)) {
        DWORD error = GetLastError();
        std::printf("CreateProcess error: %d\r\n", static_cast<int>(error));
        return static_cast<int>(error);
    }
    UniqueHandle process(started.hProcess);
    UniqueHandle thread(started.hThread);
    if (jobHandle) AssignProcessToJobObject(jobHandle.get(), process.get());
    ResumeThread(thread.get());

    DWORD waited;
    do {
        waited = WaitForSingleObject(process.get(), 1000);
    } while (waited == WAIT_TIMEOUT);
    if (waited == WAIT_OBJECT_0 && exitCode != nullptr && !GetExitCodeProcess(process.get(), exitCode)) {
        *exitCode = static_cast<DWORD>(-1);
    }
    return static_cast<int>(waited);
}
