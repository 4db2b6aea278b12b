#pragma once

// Points the window library at the skin: the ZIP archive in resource 110 of type "ZIPRES" of
// the module it was given, or the folder "skin" beside the program when it reads files.
// A failure leaves the windows without layouts and is not reported.
void SetupSkinResources();
