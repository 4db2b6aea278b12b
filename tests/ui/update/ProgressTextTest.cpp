// The update dialog's progress line and how often it changes.
#include <gtest/gtest.h>

#include "DownloadProgressText.h"

namespace {

TEST(DownloadProgressText, SpeedAndShareWithFourSignificantDigits) {
    struct Case {
        DownloadProgress progress;
        const wchar_t* text;
        int percent;
    } cases[] = {
        {{1.5, 3000000, 6000000}, L"进度：2000kb/s。\n已下载: 50%", 50},
        {{1, 123456, 1000000}, L"进度：123.5kb/s。\n已下载: 12.35%", 12},
        {{0.5, 6172800, 6172800}, L"进度：1.235e+04kb/s。\n已下载: 100%", 100},
        {{2, 1000, 3000}, L"进度：0.5kb/s。\n已下载: 33.33%", 33},
        // Nothing announced yet, or no time elapsed: both numbers are 0.
        {{3, 5000, 0}, L"进度：0kb/s。\n已下载: 0%", 0},
        {{0, 5000, 10000}, L"进度：0kb/s。\n已下载: 0%", 0},
    };
    for (const Case& c : cases) {
        int percent = -1;
        EXPECT_EQ(FormatDownloadProgress(c.progress, percent), c.text) << c.progress.received;
        EXPECT_EQ(percent, c.percent) << c.progress.received;
    }
}

TEST(DownloadProgressText, EveryTenthMessageChangesTheDisplayAcrossDialogs) {
    // The count is one for the whole process: find where this run stands first.
    int untilFirst = 0;
    while (!TakeProgressTurn()) ASSERT_LT(++untilFirst, 10);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 9; ++i) EXPECT_FALSE(TakeProgressTurn()) << round << "/" << i;
        EXPECT_TRUE(TakeProgressTurn()) << round;
    }
}

}  // namespace
