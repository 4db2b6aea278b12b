#pragma once
// Starts outside programs hidden, waits for them and ties them to this process: every program
// started here is in one job object that ends its processes when this process ends.
#include <windows.h>

#include <memory>
#include <string>

#include "UniqueHandle.h"

class CRunSoftwareUtil {
public:
    static std::shared_ptr<CRunSoftwareUtil> GetInstance();
    virtual ~CRunSoftwareUtil() = default;
    CRunSoftwareUtil(const CRunSoftwareUtil&) = delete;
    CRunSoftwareUtil& operator=(const CRunSoftwareUtil&) = delete;

    // 0 when the program was started and has ended; the platform's error code when it could not
    // be started; WAIT_FAILED when waiting for it failed. exitCode, when given, receives the
    // program's exit code after a 0 result.
    int Run(const std::wstring& program, const std::wstring& parameters, DWORD* exitCode = nullptr);

    // Whether a result of Run says that the program never started: nothing of it ran.
    static bool NeverStarted(int result) { return result != 0 && result != static_cast<int>(WAIT_FAILED); }

    // "\"program\" parameters", or the parameters alone when program is empty.
    static std::wstring BuildCommandLine(const std::wstring& program, const std::wstring& parameters);

private:
    CRunSoftwareUtil();

    UniqueHandle jobHandle;  // empty when the job could not be created
};
