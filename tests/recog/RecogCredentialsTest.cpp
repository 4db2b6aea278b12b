// A run that starts before the web service has sent the OCR credentials. A program of its own:
// the credentials, once they have arrived, stay for the process.
#include <gtest/gtest.h>

#include "PdfTestSupport.h"
#include "RecogRunSupport.h"
#include "ServiceCredentials.h"
#include "StandinControl.h"
#include "TestEnv.h"

namespace {

using namespace runtest;

TEST(RecogCredentials, ARunAsksForTheConfigurationOnceAndWaitsAtMostFiveSeconds) {
    pdftest::StartGdiPlus();
    ASSERT_TRUE(standin::Reset());
    ReceiveOcrKeysFromTheService();  // as the program does at its start
    auto job = CRecogCtrl::GetInstance();
    job->SetSaveDir(false, testenv::WorkDir() + L"\\out");
    job->SetOutType(0);
    const std::wstring picture = Picture(L"a.png");
    JobRunner runner;

    // An answer without credentials: the run waits five seconds, then every recognition fails.
    Json::Value refused;
    refused["json"]["success"] = false;
    ASSERT_TRUE(standin::Script("web", "System.GetConfig", refused));
    Prepare(0, {picture});
    RunRecord run = runner.Run();
    ASSERT_TRUE(run.done);
    EXPECT_EQ(WebRequests("GetConfig"), 1u);
    EXPECT_GE(run.milliseconds, 4900u);
    EXPECT_LT(run.milliseconds, 9000u);
    EXPECT_EQ(job->codes, std::vector<int>{-1});
    EXPECT_EQ(job->texts, std::vector<std::wstring>{L""});
    EXPECT_EQ(OcrRequests("general_basic"), 0u);

    // The service's usual answer carries credentials that the OCR service accepts: the run goes
    // on as soon as they have arrived.
    Prepare(0, {picture});
    run = runner.Run();
    ASSERT_TRUE(run.done);
    EXPECT_EQ(WebRequests("GetConfig"), 2u);
    EXPECT_LT(run.milliseconds, 4900u);
    EXPECT_EQ(job->codes, std::vector<int>{0});
    EXPECT_EQ(job->texts, std::vector<std::wstring>{DefaultText()});

    // With credentials at hand nothing is asked.
    Prepare(0, {picture});
    run = runner.Run();
    ASSERT_TRUE(run.done);
    EXPECT_EQ(WebRequests("GetConfig"), 2u);
    EXPECT_EQ(job->codes, std::vector<int>{0});
}

}  // namespace
