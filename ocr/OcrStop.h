#pragma once
// Whether the OCR client may still send anything to the service. The program says no once its
// recognition run has been asked to stop: no picture leaves after that, also not one whose token
// or configuration was still awaited, and a transfer under way ends.

// Returns false once nothing more may be sent; called on the recognising thread, also from
// within libcurl's transfer.
using OcrGoOnCheck = bool (*)();

// null (the default): always go on.
void SetOcrGoOnCheck(OcrGoOnCheck check);
bool OcrMayGoOn();
