// Linked into the test programs that start recognition runs or queue NetWork requests: they end
// the way the program does, with the run and NetWork's worker stopped before main returns. The
// C++ runtime's exit, curl_global_cleanup and the unloading of the modules must not run under a
// live worker: one killed by the process's end inside a lock of the heap or of a library leaves
// the unloading waiting for that lock for ever.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>

#include "WorkerStop.h"

namespace {

class StopWorkersAtEnd : public ::testing::Environment {
public:
    void TearDown() override {
        if (StopWorkers()) return;
        // Tearing down under the worker could hang instead of failing: the process ends here,
        // failed, with what it has printed so far.
        std::fprintf(stderr, "a recognition run or NetWork's worker did not stop at the end of the tests\n");
        std::fflush(stdout);
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 3);
    }
};

::testing::Environment* const kStopWorkersAtEnd = ::testing::AddGlobalTestEnvironment(new StopWorkersAtEnd);

}  // namespace
