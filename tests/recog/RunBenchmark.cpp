// Times a whole PDF recognition run (kind 2, .txt output) against the local stand-ins, then the
// stages of its page loop apart on the same pages: drawing a page into a bitmap, encoding it as
// JPEG, preparing the picture for upload, and the OCR round trip. Then the run and the round
// trips go again with the OCR stand-in closing each connection after its answer and keeping
// them, counting the TLS handshakes of each. Run it through the Wine launcher with the stand-ins
// (tests/pdf/run_benchmark.py does).
//   recog_run_benchmark PDF
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "HttpAction.h"
#include "ImagePrep.h"
#include "JpegEncoder.h"
#include "MessageWindow.h"
#include "OcrApiClient.h"
#include "PdfPageJpeg.h"
#include "RecogCtrl.h"
#include "RecogMessages.h"
#include "StandinControl.h"
#include "TestEnv.h"
#include "TextConvert.h"

namespace {

class Stopwatch {
public:
    Stopwatch() {
        QueryPerformanceFrequency(&frequency_);
        QueryPerformanceCounter(&start_);
    }
    double Seconds() const {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return static_cast<double>(now.QuadPart - start_.QuadPart) / static_cast<double>(frequency_.QuadPart);
    }

private:
    LARGE_INTEGER frequency_, start_;
};

double PeakMegabytes() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) return -1;
    return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

// The whole run as the main window starts it; the number of pages recognised, or -1.
int WholeRun(const std::wstring& pdf, double& seconds) {
    auto job = CRecogCtrl::GetInstance();
    job->Clear();
    job->AddFiles({pdf});
    {
        std::lock_guard<std::recursive_mutex> lock(job->mutex);
        job->kind = 2;
    }
    MessageWindow window;
    Stopwatch watch;
    if (!job->Start(window.Handle())) return -1;
    PostedMessage done;
    for (;;) {
        // Progress records are freed as they come, as the window does.
        for (const PostedMessage& progress : window.Collect(WM_RECOG_PROGRESS, 0)) {
            delete reinterpret_cast<RecogProgress*>(progress.lParam);
        }
        if (window.WaitFor(WM_RECOG_DONE, 20, done)) break;
        if (watch.Seconds() > 600) return -1;
    }
    seconds = watch.Seconds();
    for (const PostedMessage& progress : window.Collect(WM_RECOG_PROGRESS, 0)) {
        delete reinterpret_cast<RecogProgress*>(progress.lParam);
    }
    int recognised = 0;
    for (int code : job->codes) recognised += code == 0;
    return recognised;
}

struct Stages {
    int pages = 0;
    double drawing = 0, encoding = 0, preparation = 0, roundTrip = 0, statistics = 0;
};

// Each page drawn into a display-compatible bitmap and saved as JPEG, the two timed apart, as
// the run's page road does them.
bool TimeDrawingAndEncoding(const std::wstring& pdf, const std::wstring& folder, Stages& stages) {
    CPdfDocument document;
    CLSID encoder;
    int pageCount = 0;
    if (!OpenPdfForPages(pdf, document, encoder, pageCount)) return false;
    HDC dc = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
    if (!dc) return false;
    for (int page = 0; page < pageCount; ++page) {
        Stopwatch drawing;
        CPdfPage* pdfPage = document.page();
        HBITMAP bitmap = nullptr;
        const bool drawn = pdfPage->Load(page, 1.0f, 1.0f, 0.0f) && pdfPage->Render() && document.CreateBitmap(dc, bitmap);
        pdfPage->Release();
        stages.drawing += drawing.Seconds();
        if (!drawn) break;
        Stopwatch encoding;
        Gdiplus::GpBitmap* image = nullptr;
        bool saved = Gdiplus::DllExports::GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &image) == Gdiplus::Ok;
        if (saved) {
            saved = Gdiplus::DllExports::GdipSaveImageToFile(image, PdfPagePicturePath(folder, page + 1).c_str(),
                                                             &encoder, nullptr) == Gdiplus::Ok;
            Gdiplus::DllExports::GdipDisposeImage(image);
        }
        DeleteObject(bitmap);
        stages.encoding += encoding.Seconds();
        if (!saved) break;
        ++stages.pages;
    }
    DeleteDC(dc);
    return stages.pages == pageCount;
}

// The OCR client's two steps for each page picture: preparing and reading it for upload, then
// the request to the service and its answer.
bool TimeUploads(const std::wstring& folder, Stages& stages) {
    COcrApiClient client;
    for (int page = 1; page <= stages.pages; ++page) {
        std::string bytes;
        Stopwatch preparation;
        const int read = LoadImageForOcr(PdfPagePicturePath(folder, page), bytes);
        stages.preparation += preparation.Seconds();
        if (read != kImageRead) return false;
        Stopwatch roundTrip;
        const Json::Value answer = client.GeneralBasic(bytes, {{"detect_direction", "true"}, {"detect_language", "true"}});
        stages.roundTrip += roundTrip.Seconds();
        if (!answer.isMember("words_result")) return false;
    }
    return true;
}

// The whole run and the OCR round trips of its pages again, with the OCR stand-in closing each
// connection after its answer (a connection and a TLS handshake for every request, as when the
// client keeps none) and keeping them; the modes take turns, and the best of two rounds counts.
// False when a run failed.
bool CompareConnections(const std::wstring& pdf, const std::wstring& folder, int pages) {
    struct Best {
        double run = 1e9, roundTrip = 1e9;
        int runHandshakes = -1, roundTripHandshakes = -1;
    } best[2];
    for (int round = 0; round < 2; ++round) {
        for (int keepAlive = 0; keepAlive < 2; ++keepAlive) {
            Json::Value settings;
            settings["keep_alive"] = keepAlive == 1;
            const int start = standin::Handshakes("ocr");
            if (start < 0 || !standin::Configure("ocr", settings)) return false;
            double seconds = 0;
            if (WholeRun(pdf, seconds) != pages) return false;
            const int afterRun = standin::Handshakes("ocr");
            Stages uploads;
            uploads.pages = pages;
            if (!TimeUploads(folder, uploads)) return false;
            Best& mode = best[keepAlive];
            mode.run = std::min(mode.run, seconds);
            mode.runHandshakes = afterRun - start;
            mode.roundTrip = std::min(mode.roundTrip, uploads.roundTrip);
            mode.roundTripHandshakes = standin::Handshakes("ocr") - afterRun;
        }
    }
    for (int keepAlive = 0; keepAlive < 2; ++keepAlive) {
        const Best& mode = best[keepAlive];
        std::printf("connections keep_alive %d pages %d seconds %.3f handshakes %d round_trip %.3f round_trip_handshakes %d\n",
                    keepAlive, pages, mode.run, mode.runHandshakes, mode.roundTrip, mode.roundTripHandshakes);
    }
    return true;
}

// What the worker itself spends on the statistic of each page: the request is only queued.
void TimeStatistics(Stages& stages) {
    for (int page = 1; page <= stages.pages; ++page) {
        Stopwatch queuing;
        HttpAction::GetInstance().SendConvertStatistics("", "");
        stages.statistics += queuing.Seconds();
    }
    Sleep(3000);  // NetWork's worker sends them meanwhile; let it finish before the process ends
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: recog_run_benchmark PDF\n");
        return 2;
    }
    const std::wstring pdf = AnsiToWide(argv[1]);
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    auto job = CRecogCtrl::GetInstance();
    job->SetOcrKeys("A1", "K1", "S1");  // the stand-in's credentials
    job->SetSaveDir(false, testenv::WorkDir() + L"\\out");
    job->SetOutType(0);

    double runSeconds = 0;
    const int recognised = WholeRun(pdf, runSeconds);
    const double runPeak = PeakMegabytes();
    std::printf("run pages %d seconds %.3f peak_mb %.1f\n", recognised, runSeconds, runPeak);
    if (recognised <= 0) return 1;

    const std::wstring folder = testenv::WorkDir() + L"\\stages";
    CreateDirectoryW(folder.c_str(), nullptr);
    Stages stages;
    if (!TimeDrawingAndEncoding(pdf, folder, stages) || !TimeUploads(folder, stages)) {
        std::fprintf(stderr, "a stage failed after %d pages\n", stages.pages);
        return 1;
    }
    if (!CompareConnections(pdf, folder, stages.pages)) {
        std::fprintf(stderr, "a run failed while comparing connections\n");
        return 1;
    }
    TimeStatistics(stages);
    std::printf("stages pages %d drawing %.3f encoding %.3f preparation %.3f round_trip %.3f statistics %.3f\n",
                stages.pages, stages.drawing, stages.encoding, stages.preparation, stages.roundTrip,
                stages.statistics);
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
