/*
 * Sets up COM, libcurl, the skin, the user store and the first requests in order before the main
 * window opens, then runs the window's modal loop. The window's end step asks the workers to stop,
 * and the destructor then waits for them. Only after that does it remove this process's pictures
 * and temporary files and release libcurl and COM.
 */
#include "ProgramSession.h"

#include <UIlib.h>
#include <curl/curl.h>

#include "HttpAction.h"
#include "MainWnd.h"
#include "RecogCtrl.h"
#include "ServiceCredentials.h"
#include "SkinResources.h"
#include "TempFiles.h"
#include "User.h"

ProgramSession::ProgramSession(HINSTANCE instance) {
    CoInitialize(nullptr);
    curl_global_init(CURL_GLOBAL_ALL);
    DuiLib::CPaintManagerUI::SetInstance(instance);
    SetupSkinResources();
    DeleteTempFiles();
    User::GetInstance();
    ReceiveOcrKeysFromTheService();
    HttpAction::GetInstance().RequestConfig();
    HttpAction::GetInstance().SendStatistics(0);
}

void ProgramSession::RunMainLoop(CMainWnd& mainWindow) {
    mainWindow.SetEndStep(&AskWorkersToStop);
    mainWindow.ShowModal();
    StopWebTransfers();
}

ProgramSession::~ProgramSession() {
    const bool stopped = StopWorkers();
    // The pictures may show ID or bank cards: they go in either case.
    CRecogCtrl::GetInstance()->DeleteRunPictures();
    DeleteTempFilesOf(GetCurrentProcessId());
    EndProcessUnlessStopped(stopped);
    // Runs only when both workers have stopped, or the process has already ended.
    curl_global_cleanup();
    CoUninitialize();
}

void EndProcessUnlessStopped(bool stopped) {
    if (!stopped) TerminateProcess(GetCurrentProcess(), 0);
}
