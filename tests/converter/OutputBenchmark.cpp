// Writes a 300-page job as .docx through the output writer and the converter, and as .txt, and
// prints what it cost. Run it under Wine with tests/harness/run_wine.py.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ConverterCommand.h"
#include "DocumentReader.h"
#include "DocxPackage.h"
#include "ProgramFolder.h"
#include "RecogCtrl.h"
#include "RunSoftwareUtil.h"

namespace {

constexpr int kPages = 300;

double NowMs() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// A page of about 400 Chinese characters in ten lines.
std::wstring Page(int number) {
    std::wstring page;
    for (int line = 0; line < 10; ++line) {
        page += L"\x7b2c" + std::to_wstring(number) + L"\x9875 ";
        for (int i = 0; i < 40; ++i) page += static_cast<wchar_t>(0x4e00 + (number * 131 + line * 17 + i * 7) % 0x5000);
        page += L'\n';
    }
    return page;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    const char* work = std::getenv("KORVELL_TEST_WORK");
    if (!work) {
        std::printf("run under tests/harness/run_wine.py\n");
        return 1;
    }
    const std::wstring folder = std::wstring(work, work + std::strlen(work)) + L"\\bench";
    std::vector<std::wstring> texts;
    for (int page = 1; page <= kPages; ++page) texts.push_back(Page(page));

    auto job = CRecogCtrl::GetInstance();
    job->saveDir = folder;
    job->kind = 2;
    job->files = {L"C:\\in\\book.pdf"};
    job->texts = texts;

    // The whole .docx output through the writer.
    job->outType = 2;
    double started = NowMs();
    const bool docxWritten = job->SaveResults();
    const double docxMs = NowMs() - started;
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExW(job->outputPath.c_str(), GetFileExInfoStandard, &data);
    std::vector<std::wstring> paragraphs;
    std::string error;
    const bool readBack = docread::ReadDocxParagraphs(job->outputPath, paragraphs, error);

    // The same converter runs one by one, to see what the first and the last append cost.
    const std::wstring converter = GetProgramFolder() + L"Quillrun.exe";
    const std::wstring timedPath = folder + L"\\timed.docx";
    std::vector<double> runMs;
    for (int i = 0; i < kPages; ++i) {
        const double runStarted = NowMs();
        CRunSoftwareUtil::GetInstance()->Run(
            converter, ConverterParameters(i == 0 ? L"-new" : L"-naddtxt", timedPath, texts[i]));
        runMs.push_back(NowMs() - runStarted);
    }

    // The converter's own work, without starting a process for each text.
    const std::wstring inProcessPath = folder + L"\\in-process.docx";
    std::vector<double> workMs;
    for (int i = 0; i < kPages; ++i) {
        const double workStarted = NowMs();
        if (i == 0) {
            WriteNewDocx(inProcessPath, texts[i]);
        } else {
            AppendDocx(inProcessPath, texts[i]);
        }
        workMs.push_back(NowMs() - workStarted);
    }

    // What starting the converter costs by itself (it refuses an unknown command at once), now
    // that it has run 600 times.
    std::vector<double> startMs;
    for (int i = 0; i < 10; ++i) {
        const double runStarted = NowMs();
        CRunSoftwareUtil::GetInstance()->Run(converter, L"-nothing");
        startMs.push_back(NowMs() - runStarted);
    }

    // The .txt output through the writer.
    job->outType = 0;
    started = NowMs();
    const bool txtWritten = job->SaveResults();
    const double txtMs = NowMs() - started;

    std::printf("pages: %d, %zu characters each\n", kPages, texts[0].size());
    std::printf(".docx through the writer: %s, %.0f ms in all (%.1f ms per page), %lu bytes, %zu paragraphs read back%s\n",
                docxWritten ? "written" : "FAILED", docxMs, docxMs / kPages, data.nFileSizeLow, paragraphs.size(),
                readBack ? "" : (" (" + error + ")").c_str());
    const std::vector<double> firstTen(runMs.begin() + 1, runMs.begin() + 11);
    const std::vector<double> lastTen(runMs.end() - 10, runMs.end());
    std::printf("converter runs: first (-new) %.1f ms, second %.1f ms, last (-naddtxt #%d) %.1f ms\n", runMs.front(),
                runMs[1], kPages - 1, runMs.back());
    std::printf("median of appends 1-10: %.1f ms, of the last 10: %.1f ms, ratio last/first %.2f\n",
                Median(firstTen), Median(lastTen), runMs.back() / runMs.front());
    const std::vector<double> firstWork(workMs.begin() + 1, workMs.begin() + 11);
    const std::vector<double> lastWork(workMs.end() - 10, workMs.end());
    std::printf("converter work without the process: new %.3f ms, first append %.3f ms, last append %.3f ms; "
                "median of appends 1-10 %.3f ms, of the last 10 %.3f ms\n",
                workMs[0], workMs[1], workMs.back(), Median(firstWork), Median(lastWork));
    std::printf("a converter run that only starts and ends: median %.1f ms\n", Median(startMs));
    std::printf(".txt through the writer: %s, %.2f ms\n", txtWritten ? "written" : "FAILED", txtMs);
    return docxWritten && txtWritten && readBack && paragraphs.size() == 10u * kPages ? 0 : 1;
}
