/*
 * Tells DuiLib where the skin lives: a ZIP embedded in the module's resources or a folder beside
 * the program.
 */
#include "SkinResources.h"

#include <UIlib.h>

using DuiLib::CPaintManagerUI;

void SetupSkinResources() {
    CPaintManagerUI::SetResourceType(DuiLib::UILIB_ZIPRESOURCE);
    // The type is read back, so the folder branch runs only if the library did not keep the ZIP
    // type.
    const int type = CPaintManagerUI::GetResourceType();
    if (type == DuiLib::UILIB_ZIPRESOURCE) {
        HINSTANCE module = CPaintManagerUI::GetInstance();
        HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(110), L"ZIPRES");
        HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
        const DWORD size = resource ? SizeofResource(module, resource) : 0;
        // A missing or empty resource skips SetResourceZip; the locked data stays valid while the
        // module is loaded.
        if (loaded && size != 0) CPaintManagerUI::SetResourceZip(LockResource(loaded), size);
    } else if (type == DuiLib::UILIB_FILE) {
        CPaintManagerUI::SetResourcePath((CPaintManagerUI::GetInstancePath() + L"skin").GetData());
    }
}
