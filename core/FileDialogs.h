#pragma once
// The file-open dialog of the main window and the folder dialog of the settings dialog. Both
// are modal, run on the UI thread and need COM initialised there.
#include <windows.h>

#include <string>
#include <vector>

// Shows the open dialog and appends the chosen files, as full paths in the dialog's order, to
// files. filter is the platform's list of display-text/pattern pairs, ended by an empty text.
void OpenFileDialog(std::vector<std::wstring>& files, const wchar_t* filter, HWND owner, bool multiSelect);
// The folder the user chose, without a trailing backslash except for a drive root; empty when
// the dialog was cancelled or the choice has no file-system path.
std::wstring BrowseForFolder(HWND owner);

// The dialog's selection buffer turned into full paths: with one file the buffer holds its full
// path, with several the folder followed by the names, each terminated, the list ended by an
// empty text. nameOffset is where the first name begins; size is the buffer's length.
void AppendSelectedFiles(const wchar_t* buffer, size_t size, size_t nameOffset, std::vector<std::wstring>& files);
