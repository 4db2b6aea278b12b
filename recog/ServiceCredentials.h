#pragma once
// The OCR credentials that the web service's configuration answers bring go to the recognition
// job (and on to the OCR client). Once at the start, before the configuration is asked for.
void ReceiveOcrKeysFromTheService();
