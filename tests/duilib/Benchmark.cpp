// Not a test: times the largest layout from Create to its first painted frame, measures an
// open window's memory, and counts GDI and USER handles over many open/close cycles.
//   run_wine.py --display ... -- duilib_benchmark.exe [cycles]
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "GdiCount.h"
#include "UiTestKit.h"
#include "WindowCatalogue.h"
#include "XMLWnd.h"

namespace {

// Opens a layout from a catalogue entry using that entry's title and styles, with the default
// position and size.
class BenchWindow : public CXMLWnd {
public:
    explicit BenchWindow(const WindowEntry& entry) : CXMLWnd(entry.layout), m_entry(entry) {}
    HWND Open() {
        return Create(nullptr, m_entry.title, m_entry.style, m_entry.exStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT);
    }

private:
    // Only a reference is kept, so the entry must outlive the window; the entries used here are
    // the catalogue's named globals.
    const WindowEntry& m_entry;
};

// Counter ticks divided by the counter's frequency; for example, 30000 ticks at 10000000 per
// second gives 3.0 ms.
double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Create, then paint the first frame at once (as showing the window does). built: the part
// until Create returned (controls built and laid out, InitWindow run).
double OpenToFirstFrame(BenchWindow& window, double* built = nullptr) {
    LARGE_INTEGER start, created, painted;
    QueryPerformanceCounter(&start);
    HWND hwnd = window.Open();
    // -1 marks a window that was not created; the timing stops there.
    if (!hwnd) return -1;
    QueryPerformanceCounter(&created);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    // Flushes batched GDI calls so that drawing still queued in the thread is counted before the
    // end time is taken.
    GdiFlush();
    QueryPerformanceCounter(&painted);
    if (built) *built = Milliseconds(start, created);
    return Milliseconds(start, painted);
}

// Resident bytes of this process; if the query fails, the zeroed counters give 0.
SIZE_T WorkingSet() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters.WorkingSetSize;
}

}  // namespace

int main(int argc, char** argv) {
    // 1000 cycles when no argument is given; a non-numeric argument gives 0, and the cycle loops
    // then do not run.
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 1000;
    if (!uitest::UsePackedSkin()) {
        std::printf("no packed skin\n");
        return 1;
    }
    std::vector<double> times, builds;
    // 21 windows: the first pays the process's one-time start-up costs, and the other 20 give the
    // typical figure.
    for (int i = 0; i < 21; ++i) {
        BenchWindow window(kMainWindow);
        double built = 0;
        times.push_back(OpenToFirstFrame(window, &built));
        builds.push_back(built);
        uitest::Pump(10);
    }
    const double cold = times.front(), coldBuild = builds.front();
    // Sorting from the second element keeps the cold first result at the front. The 20 sorted
    // values sit at indices 1 to 20, so index 10 is the lower of the two middle values.
    std::sort(times.begin() + 1, times.end());
    std::sort(builds.begin() + 1, builds.end());
    std::printf("MainWnd.xml Create to first frame: first window of the process %.1f ms (Create %.1f ms); "
                "median of 20 more %.1f ms (Create %.1f ms), max %.1f ms\n",
                cold, coldBuild, times[10], builds[10], times.back());

    {
        // The share of reading and building the layout (no window).
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        for (int i = 0; i < 20; ++i) {
            // A new manager on each pass, so every build starts empty, and the built root is
            // deleted at once; the total is divided by 20 for one build.
            DuiLib::CPaintManagerUI manager;
            DuiLib::CDialogBuilder builder;
            delete builder.Create(kMainWindow.layout, nullptr, nullptr, &manager);
        }
        QueryPerformanceCounter(&end);
        std::printf("reading and building MainWnd.xml without a window: %.1f ms\n", Milliseconds(start, end) / 20);
    }
    SIZE_T before = WorkingSet();
    {
        BenchWindow window(kMainWindow);
        OpenToFirstFrame(window);
        uitest::Pump(50);
        // The difference from the figure taken before the window existed, in KiB; it can be
        // negative.
        std::printf("memory of an open main window: working set +%.1f KiB, %lu GDI objects in the process\n",
                    (static_cast<double>(WorkingSet()) - static_cast<double>(before)) / 1024.0, uitest::GdiObjectCount());
    }
    uitest::Pump(50);

    // Each layout is opened and closed cycles times; GDI counts are compared before and after,
    // with the peak taken while a window is open.
    for (const WindowEntry* entry : {&kMainWindow, &kFeedbackWindow, &kLoginWindow}) {
        const DWORD gdiBefore = uitest::GdiObjectCount();
        const SIZE_T memoryBefore = WorkingSet();
        DWORD gdiPeak = gdiBefore;
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        for (int i = 0; i < cycles; ++i) {
            BenchWindow window(*entry);
            OpenToFirstFrame(window);
            gdiPeak = std::max(gdiPeak, uitest::GdiObjectCount());
            DestroyWindow(window.GetHWND());
            // Pump(0) handles the messages that destroying the window queued, before the next
            // window is made.
            uitest::Pump(0);
        }
        QueryPerformanceCounter(&end);
        std::printf("%ls: %d open/close cycles in %.1f s; GDI objects %lu -> %lu (peak %lu); working set %+.1f KiB\n",
                    entry->layout, cycles, Milliseconds(start, end) / 1000.0, gdiBefore, uitest::GdiObjectCount(), gdiPeak,
                    (static_cast<double>(WorkingSet()) - static_cast<double>(memoryBefore)) / 1024.0);
    }
    return 0;
}
