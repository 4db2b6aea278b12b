/*
 * Registers a receiver that passes each set of OCR credentials from the service to the job's
 * SetOcrKeys.
 */
#include "ServiceCredentials.h"

#include <string>

#include "HttpAction.h"
#include "RecogCtrl.h"

void ReceiveOcrKeysFromTheService() {
    HttpAction::GetInstance().SetOcrKeysReceiver(
        [](const std::string& appId, const std::string& apiKey, const std::string& secretKey) {
            CRecogCtrl::GetInstance()->SetOcrKeys(appId, apiKey, secretKey);
        });
}
