#pragma once
// The settings dialog: output type and save folder of the recognition job.
#include <functional>
#include <string>

#include "XMLWnd.h"

class CSetAttrWnd : public CXMLWnd {
public:
    // Asks the user for a folder; empty when cancelled.
    using FolderPicker = std::function<std::wstring(HWND owner)>;

    // picker: the folder dialog (BrowseForFolder unless a test gives another).
    explicit CSetAttrWnd(FolderPicker picker = FolderPicker());
    ~CSetAttrWnd() override;

    // ShowModal returns 1 after "确定" (the settings are then taken; a folder that cannot be made
    // or a config.ini that cannot be written is told), the base's code otherwise.
    static constexpr UINT kStored = 1;

protected:
    void InitWindow() override;
    void Notify(DuiLib::TNotifyUI& msg) override;

private:
    // Stores the choices; false, after telling the user, when the folder cannot be made.
    bool Store();

    FolderPicker pickFolder;
    DuiLib::COptionUI* docOption = nullptr;
    DuiLib::COptionUI* docxOption = nullptr;
    DuiLib::COptionUI* txtOption = nullptr;
    DuiLib::COptionUI* defaultPathOption = nullptr;
    DuiLib::COptionUI* userPathOption = nullptr;
    DuiLib::CControlUI* pathLabel = nullptr;
    DuiLib::CControlUI* pathButton = nullptr;
};
