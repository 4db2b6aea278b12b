#pragma once
// Whether the OCR client may still send anything to the service. The program says no once its
// recognition run has been asked to stop: no picture leaves after that, also not one whose token
// or configuration was still awaited. A transfer under way is finished.

// Returns false once nothing more may be sent; called on the recognising thread.
using OcrGoOnCheck = bool (*)();

// null (the default): always go on.
void SetOcrGoOnCheck(OcrGoOnCheck check);
bool OcrMayGoOn();
