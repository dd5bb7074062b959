#include <gtest/gtest.h>

#include "word_rules.h"

using namespace lexink;

TEST(WordRules, MajorVersion) {
    struct {
        const char* text;
        std::optional<int> major;
    } cases[] = {{"8.0", 8}, {"9.0", 9}, {"10.0", 10}, {"11.0", 11}, {"11", 11}, {"8.0b", 8},
                 {"", std::nullopt}, {".5", std::nullopt}, {"x9", std::nullopt},
                 {"99999999999", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(MajorVersionOf(c.text), c.major) << c.text;
    EXPECT_TRUE(UsesScribble(8));
    EXPECT_FALSE(UsesScribble(9));
}

TEST(WordRules, ProtectionAndViews) {
    for (long p : {-1L, 0L, 3L}) EXPECT_FALSE(ProtectionRefusesInk(p)) << p;
    for (long p : {1L, 2L}) EXPECT_TRUE(ProtectionRefusesInk(p)) << p;

    struct {
        long view;
        bool switched;
        ViewGuardAction guard;
        long lastGood;
    } views[] = {
        {kViewNormal, true, ViewGuardAction::TakeBack, kViewPrintLayout},
        {kViewOutline, true, ViewGuardAction::TakeBack, kViewPrintLayout},
        {kViewPrintLayout, false, ViewGuardAction::RecordAsGood, kViewPrintLayout},
        {kViewPrintPreview, false, ViewGuardAction::TakeBack, kViewPrintPreview},
        {kViewMaster, true, ViewGuardAction::TakeBack, kViewPrintLayout},
        {6, false, ViewGuardAction::RecordAsGood, 6},
        {7, false, ViewGuardAction::RecordAsGood, 7},
        {kViewUnread, false, ViewGuardAction::Nothing, kViewPrintLayout},
    };
    for (const auto& v : views) {
        EXPECT_EQ(ViewSwitchedToPrintLayout(v.view), v.switched) << v.view;
        EXPECT_EQ(GuardView(v.view), v.guard) << v.view;
        EXPECT_EQ(LastGoodViewAfterStart(v.view), v.lastGood) << v.view;
    }
    EXPECT_EQ(LastGoodViewAfterStart(std::nullopt), kViewPrintLayout);
}
