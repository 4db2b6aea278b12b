// Measures what the OCR client adds on top of the GDI+ picture preparation for large
// pictures: reading the prepared file, base64, form encoding, request building and answer
// parsing, against the whole recognition call through the local stand-in.
#include <curl/curl.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "BaiduOCR.h"
#include "ImagePrep.h"
#include "OcrAnswers.h"
#include "OcrApiClient.h"
#include "OcrHttpClient.h"
#include "OcrTestSupport.h"
#include "StandinControl.h"
#include "TextConvert.h"
#include "TestEnv.h"

namespace {

// Rounds per measurement; Best keeps the fastest.
constexpr int kRounds = 5;

// Wall time of one run of work on the steady clock, which clock adjustments cannot move.
double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Best of the rounds: the least disturbed measurement.
double Best(const std::function<void()>& work) {
    // Starts far above any real round, so the first measurement always becomes the best.
    double best = 1e9;
    for (int i = 0; i < kRounds; ++i) best = std::min(best, Seconds(work));
    return best;
}

// Decimal megabytes: 4,000,000 bytes in 0.02 s gives 4 / 0.02 = 200 MB/s.
double MegabytesPerSecond(size_t bytes, double seconds) { return bytes / 1e6 / seconds; }

// Times each client step on its own with the same picture, prints the breakdown, and returns true
// only when the whole recognition call returned 0.
bool Measure(const char* label, const std::wstring& path) {
    std::wstring prepared;
    const double preparation = Best([&] { NormalizeImageForOcr(path, prepared); });
    // An empty path means the preparation failed, and nothing after it can be measured.
    if (prepared.empty()) return false;

    std::string bytes;
    const double reading = Best([&] { ReadWholeFile(prepared, bytes); });
    // The prepared file is deleted unless it is the input itself; every later step works on bytes
    // held in memory.
    if (prepared != path) DeleteFileW(prepared.c_str());

    std::string base64;
    const double encoding = Best(
        [&] { base64 = Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()); });

    // The three fields a general recognition sends, with the full base64 text as the image, so
    // encoding works on a body of real size.
    ParamMap form = {{"detect_direction", "true"}, {"detect_language", "true"}, {"image", base64}};
    std::string body;
    const double formEncoding = Best([&] { EncodeFormParams(form, body); });

    // The base64 text is swapped into the field map and swapped back, so each round moves the
    // megabyte buffer without copying it, and base64 still holds the text when the printf below
    // reports its size.
    const double building = Best([&] {
        ParamMap query = {{"access_token", "24.0123456789abcdef.2592000.1700000000.282335-12345678"},
                          {"aipSdk", "C"}, {"aipSdkVersion", "0.7.10"}};
        std::string url = standin::OcrBaseUrl() + "/rest/2.0/ocr/v1/general_basic";
        AppendQuery(query, url);
        ParamMap fields = {{"image", ""}};
        fields["image"].swap(base64);
        fields.insert({{"detect_direction", "true"}, {"detect_language", "true"}});
        base64.swap(fields["image"]);
    });

    // A fixed two-line answer in the general recognition shape; its parse time does not depend on
    // the picture's size.
    const std::string answerText =
        R"({"log_id": 1001, "words_result_num": 2, "words_result": [{"words": "第一行文字"}, {"words": "Second line"}]})";
    const double parsing = Best([&] {
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value answer;
        std::string errors;
        reader->parse(answerText.data(), answerText.data() + answerText.size(), &answer, &errors);
        int code = 0;
        std::string text;
        // The text is read only when the answer is not a failure, as the client does.
        if (!IsFailedAnswer(answer, code)) ReadGeneralAnswer(answer, text);
    });

    int result = -1;
    const double whole = Best([&] {
        std::string text;
        result = CBaiduOCR::GetInstance()->RecognizeGeneral(path, text);
    });

    // Only the client's own steps: preparation and the network are left out, and the printout
    // gives this sum as a share of the preparation time.
    const double own = reading + encoding + formEncoding + building + parsing;
    std::printf("%s: upload %zu bytes (base64 %.2f MB, form body %.2f MB), result %d\n", label, bytes.size(),
                base64.size() / 1e6, body.size() / 1e6, result);
    std::printf("  GDI+ preparation      %8.1f ms\n", preparation * 1e3);
    std::printf("  reading               %8.2f ms\n", reading * 1e3);
    std::printf("  base64                %8.2f ms  (%.0f MB/s of input)\n", encoding * 1e3,
                MegabytesPerSecond(bytes.size(), encoding));
    std::printf("  form encoding         %8.2f ms  (%.0f MB/s of input)\n", formEncoding * 1e3,
                MegabytesPerSecond(base64.size(), formEncoding));
    std::printf("  request building      %8.3f ms\n", building * 1e3);
    std::printf("  answer parsing        %8.3f ms\n", parsing * 1e3);
    std::printf("  own work in all       %8.2f ms  = %.1f%% of the GDI+ preparation\n", own * 1e3,
                100.0 * own / preparation);
    std::printf("  whole call            %8.1f ms  (best of %d)\n", whole * 1e3, kRounds);
    return result == 0;
}

}  // namespace

int main() {
    // libcurl's global state must exist before any handle is made and is freed only after both
    // measurements.
    curl_global_init(CURL_GLOBAL_ALL);
    // "K1" and "S1" are the client id and secret the client tests also use for token requests.
    SetOcrKeys("A1", "K1", "S1");
    const std::wstring work = testenv::WorkDir();
    const std::wstring photo = work + L"\\photo.jpg";
    const std::wstring scan = work + L"\\scan.png";
    bool ok = ocrtest::MakePicture(photo, ocrtest::PictureKind::Jpeg, 5000, 3000, true) &&
              ocrtest::MakePicture(scan, ocrtest::PictureKind::Png, 2480, 3508, false);
    if (!ok) {
        std::printf("could not make the pictures\n");
        return 1;
    }
    // Measure comes before && ok, so the second picture is measured even when the first one
    // failed.
    ok = Measure("5000 x 3000 photo (JPEG)", photo) && ok;
    ok = Measure("A4 scan at 300 dpi, 2480 x 3508 (PNG)", scan) && ok;
    curl_global_cleanup();
    return ok ? 0 : 1;
}
