#include <gtest/gtest.h>

#include "prompt_rules.h"
#include "window_rules.h"

using namespace inkcore;

TEST(WindowRules, MakeLParam) {
    EXPECT_EQ(MakeLParam(15, 200), 200u * 65536u + 15u);
    EXPECT_EQ(MakeLParam(-1, 2), 2u * 65536u + 0xFFFFu);
    EXPECT_EQ(MakeLParam(0x12345, 0x1ABCD), 0xABCD2345u);
    EXPECT_EQ(LoWordOf(-2), 0xFFFEu);
}

TEST(WindowRules, ActivationTransitions) {
    constexpr uint32_t kActivateApp = 0x001C, kSize = 0x0005;
    struct Step {
        uint32_t msg, wParam;
        int command;  // expected capture command, 0 none
    };
    struct Case {
        const char* what;
        bool watchSize;
        std::vector<Step> steps;
        int finalState;
    } cases[] = {
        {"first activation resumes", false, {{kActivateApp, 1, kCaptureResume}}, kCaptureActive},
        {"first deactivation suspends", false, {{kActivateApp, 0, kCaptureSuspend}}, kCaptureSuspended},
        {"switching away twice suspends once", false,
         {{kActivateApp, 0, kCaptureSuspend}, {kActivateApp, 0, 0}}, kCaptureSuspended},
        {"away and back", false,
         {{kActivateApp, 0, kCaptureSuspend}, {kActivateApp, 7, kCaptureResume}, {kActivateApp, 7, 0}},
         kCaptureActive},
        {"word ignores WM_SIZE", false, {{kSize, 1, 0}}, kJustInstalled},
        {"excel: low word only, other values ignored", true,
         {{kActivateApp, 0x00010000, kCaptureSuspend}, {kActivateApp, 2, 0}, {kActivateApp, 0x20001, kCaptureResume}},
         kCaptureActive},
        {"excel: minimise and restore", true,
         {{kSize, 1, kCaptureSuspend}, {kSize, 1, 0}, {kSize, 2, kCaptureResume}, {kSize, 3, 0},
          {kSize, 1, kCaptureSuspend}, {kSize, 0, kCaptureResume}},
         kCaptureActive},
    };
    for (const auto& c : cases) {
        int state = kJustInstalled;
        for (const auto& s : c.steps) {
            int command = -1;
            state = NextActivationState(state, ClassifyActivation(s.msg, s.wParam, c.watchSize), &command);
            EXPECT_EQ(command, s.command) << c.what;
        }
        EXPECT_EQ(state, c.finalState) << c.what;
    }
}

TEST(PromptRules, PlacementCentresNearTheBottom) {
    // Host window at (100, 50) points, 600 x 400 points; dialog 5895 x 1245 twips.
    TwipPoint p = PlacePrompt(100, 50, 600, 400, kDialogClientWidthTwips, kDialogClientHeightTwips);
    EXPECT_DOUBLE_EQ(p.left, 2000 + (12000 - 5895) / 2.0);
    EXPECT_DOUBLE_EQ(p.top, 1000 + (8000 - 1245) - 1245 / 4.0);
    EXPECT_DOUBLE_EQ(p.left + kDialogClientWidthTwips / 2.0, 2000 + 12000 / 2.0);
}

TEST(PromptRules, FlowModeSetting) {
    struct Case {
        SettingValue v;
        int want;
    } cases[] = {{std::string("2"), 2}, {uint32_t{2}, 2}, {std::monostate{}, 0},
                 {std::string(""), 0}, {std::string("abc"), 0}, {std::string(" 1 "), 1},
                 {std::string("2x"), 0}};
    for (const auto& c : cases) EXPECT_EQ(SettingToInt(c.v), c.want);
}
