#include <shlwapi.h>

#include <algorithm>

#include "ConverterCommand.h"
#include "ConverterResult.h"
#include "FileSystem.h"
#include "OutputNames.h"
#include "PageTexts.h"
#include "ProgramFolder.h"
#include "RecogCtrl.h"
#include "RunSoftwareUtil.h"
#include "TextFile.h"

namespace {

// CreateProcessW takes at most 32767 characters, the terminator included.
constexpr size_t kMaxCommandLine = 32766;
// A converter that could not be started at all (its file briefly held by a virus scanner or an
// update, the system short of resources) is tried once more after this pause.
constexpr DWORD kConverterRestartWaitMs = 500;

// Runs the converter once; its result as the writer reads it.
OutputFailure RunConverter(const std::wstring& converter, const std::wstring& parameters) {
    auto runner = CRunSoftwareUtil::GetInstance();
    DWORD exitCode = 0;
    int result = runner->Run(converter, parameters, &exitCode);
    if (CRunSoftwareUtil::NeverStarted(result)) {
        Sleep(kConverterRestartWaitMs);
        result = runner->Run(converter, parameters, &exitCode);
    }
    if (result != 0) return OutputFailure::kNoDocument;
    if (exitCode == kConverted) return OutputFailure::kNone;
    // The converter could not write the file: the folder or the file is the cause. Any other
    // failure is the converter's own.
    return exitCode == kWriteFailed ? OutputFailure::kNotWritten : OutputFailure::kNoDocument;
}

// Runs the converter once per page, or per piece of a page too long for one command line: the
// first with "-new", the others with "-naddtxt". Stops at the first run that fails.
OutputFailure ConvertTexts(const std::wstring& outputPath, const std::vector<std::wstring>& texts) {
    const std::wstring converter = GetProgramFolder() + L"Quillrun.exe";
    const std::wstring longestCommand = L"-naddtxt";
    const size_t fixedLength =
        CRunSoftwareUtil::BuildCommandLine(converter, ConverterParameters(longestCommand, outputPath, L"")).size() - 2;
    if (fixedLength + 2 >= kMaxCommandLine) return OutputFailure::kNotWritten;
    bool first = true;
    for (const std::wstring& text : SeparatedPages(texts)) {
        for (const std::wstring& piece : SplitForCommandLine(text, kMaxCommandLine - fixedLength)) {
            const wchar_t* command = first ? L"-new" : L"-naddtxt";
            first = false;
            const OutputFailure failure = RunConverter(converter, ConverterParameters(command, outputPath, piece));
            if (failure != OutputFailure::kNone) return failure;
        }
    }
    return OutputFailure::kNone;
}

bool IsFile(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsTxt(const std::wstring& path) {
    const size_t dot = path.find_last_of(L'.');
    return dot != std::wstring::npos && path.compare(dot, std::wstring::npos, L".txt") == 0;
}

}  // namespace

bool CRecogCtrl::SaveResults() {
    std::lock_guard<std::mutex> serialised(outputMutex_);
    bool folderReady;
    bool anyText;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        const std::wstring extension = OutputExtension(outType, kind);
        // MakeDirs also accepts a file of that name: only a folder can take the output.
        folderReady = MakeDirs(saveDir.c_str()) && PathIsDirectoryW(saveDir.c_str());
        if (files.size() == 1 && kind != 3) {
            outputTarget = NamedOutputPath(saveDir, files.front(), extension);
        } else {
            SYSTEMTIME now;
            GetLocalTime(&now);
            outputTarget = saveDir + DatedOutputName(KindLabel(), now, extension);
        }
        outputPath.clear();
        anyText = std::any_of(texts.begin(), texts.end(), [](const std::wstring& text) { return !text.empty(); });
    }
    const bool written = WriteOutputSerialised();
    // A run without any text may rightly leave no document; a folder that cannot take the
    // output is worth telling all the same.
    if (!written && folderReady && !anyText) {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        unsavedPath.clear();
        unsavedCause = OutputFailure::kNone;
    }
    return written;
}

bool CRecogCtrl::WriteOutput() {
    std::lock_guard<std::mutex> serialised(outputMutex_);
    return WriteOutputSerialised();
}

bool CRecogCtrl::WriteOutputSerialised() {
    std::wstring path;
    std::vector<std::wstring> textsToWrite;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        path = outputTarget;
        textsToWrite = texts;
    }
    if (path.empty()) return false;

    OutputFailure failure;
    if (IsTxt(path)) {
        failure = WriteTextFile(path, JoinedPages(textsToWrite)) ? OutputFailure::kNone : OutputFailure::kNotWritten;
    } else if (textsToWrite.empty()) {
        // No text at all leaves no document.
        failure = OutputFailure::kNotWritten;
    } else {
        failure = ConvertTexts(path, textsToWrite);
        // A converter that reports success but left no file did not make the document.
        if (failure == OutputFailure::kNone && !IsFile(path)) failure = OutputFailure::kNoDocument;
    }
    // The folder is fine when the user only has the document open elsewhere: say so.
    if (failure == OutputFailure::kNotWritten && IsHeldOpen(path)) failure = OutputFailure::kHeldOpen;
    std::lock_guard<std::recursive_mutex> lock(mutex);
    // The inputs may have changed meanwhile; their output is another one.
    if (outputTarget != path) return failure == OutputFailure::kNone;
    // Only a file that holds the texts is named as the output; the target stays for the next try.
    outputPath = failure == OutputFailure::kNone ? path : std::wstring();
    unsavedPath = failure == OutputFailure::kNone ? std::wstring() : path;
    unsavedCause = failure;
    return failure == OutputFailure::kNone;
}
