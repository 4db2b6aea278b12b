#pragma once
// Starting the downloaded installer: the end of the program's update road.
#include <windows.h>

#include <string>

// WM_DOWNLOAD_DONE of the update dialog, with the main window as parent: starts the installer
// elevated when its signature is trusted, otherwise tells the user and opens the about page;
// either way the program then ends as by its close button: the main window closes, and the end
// of the program stops its run and deletes its pictures. wParam: address of the std::wstring
// path (empty when the download failed).
void OnUpdateDownloaded(HWND parent, WPARAM wParam, LPARAM lParam);

// How that road ends the program and opens the browser; tests replace them.
struct InstallerStartHooks {
    void (*endProgram)(HWND mainWindow);
    void (*openInBrowser)(const std::string& url);
};
InstallerStartHooks& GetInstallerStartHooks();
