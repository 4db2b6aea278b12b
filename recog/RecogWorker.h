#pragma once
// The steps of a recognition run, on the run's worker thread. All of them work on the process's
// one job (CRecogCtrl::GetInstance).
#include <functional>
#include <string>

// Thread function of a run: runs the job and ends the run, letting no exception out.
void RecognitionThreadEntry();

// Records the picture as the job's next item, recognises it by the job's kind (code 18 is tried
// again after a second, three attempts in all), reports a success (CountConversion) and
// records its text and code. Returns the code.
int RecognizeImage(const std::wstring& path, int fileIndex, int page, int pageCount);
// One recognition of the picture by kind; appends the text it gives. -1 for kinds without one.
int RecognizeByKind(const std::wstring& path, int kind, std::string& text);
// Posts WM_RECOG_PROGRESS with a new RecogProgress to the job's window.
void PostProgress(int fileIndex, int page, int pageCount);
// The name under which a kind's recognitions are counted by the web service; "" for kinds 1, 2
// and those without a recognition.
std::string KindApiName(int kind);
// Reports a recognised picture of the kind as a conversion statistic, unless the run was asked
// to stop.
void CountConversion(int kind);
// Calls attempt until it gives anything but 18 (rate limited), at most three times, a second
// apart, and not again once the run is asked to stop; the last code.
int RetryWhileRateLimited(const std::function<int()>& attempt);
