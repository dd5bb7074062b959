#include <gtest/gtest.h>

#include "ink_names.h"
#include "undo_list.h"

using namespace inkcore;

TEST(UndoList, ParseListNumber) {
    struct Case {
        const char* text;
        std::optional<long> want;
    } cases[] = {
        {"12", 12},          {"007", 7},          {"0", 0},
        {"2147483647", 2147483647L},              {"2147483648", std::nullopt},
        {"99999999999", std::nullopt},            {"", std::nullopt},
        {"1a", std::nullopt}, {"-3", std::nullopt}, {" 5", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseListNumber(c.text), c.want) << c.text;
}

TEST(UndoList, ParseHead) {
    struct Case {
        const char* list;
        bool hasEntry;
        std::optional<long> last;
        bool hasNext;
        std::optional<long> next;
    } cases[] = {
        {"18|11|5|", true, 18, true, 11},
        {"12|", true, 12, false, std::nullopt},
        {"12|3", true, 12, false, std::nullopt},  // trimmed tail: no second bar
        {"12", false, std::nullopt, false, std::nullopt},
        {"", false, std::nullopt, false, std::nullopt},
        {"x|3|", true, std::nullopt, true, 3},    // hand-edited: the number is not read
        {"|7|", true, std::nullopt, true, 7},
    };
    for (const auto& c : cases) {
        UndoHead h = ParseUndoHead(c.list);
        EXPECT_EQ(h.hasEntry, c.hasEntry) << c.list;
        EXPECT_EQ(h.last, c.last) << c.list;
        EXPECT_EQ(h.hasNext, c.hasNext) << c.list;
        EXPECT_EQ(h.next, c.next) << c.list;
    }
    EXPECT_EQ(UndoBaseNumber(""), 0);
    EXPECT_EQ(UndoBaseNumber("x|3|"), 0);
    EXPECT_EQ(UndoBaseNumber("18|11|"), 18);
}

TEST(UndoList, ThreeBatchesOnAnEmptyDocument) {
    std::string list;
    for (long shapes : {4, 5, 6}) list = PushUndoEntry(list, UndoBaseNumber(list) + shapes + 1);
    EXPECT_EQ(list, "18|11|5|");
}

// Builds a list of entries "1000|1001|..." newest first of at least `len` characters.
static std::string ListOfLength(size_t len) {
    std::string s;
    for (long n = 1000; s.size() < len; ++n) s = std::to_string(n) + "|" + s;
    return s.substr(s.size() - len);  // oldest entries kept whole at the end
}

TEST(UndoList, PushKeepsAtMost255Characters) {
    // 255 characters before the push: 260 after it, the oldest entries go.
    std::string before = ListOfLength(255);
    ASSERT_EQ(before.size(), 255u);
    ASSERT_EQ(before.back(), '|');
    std::string after = PushUndoEntry(before, 9999);
    EXPECT_LE(after.size(), 255u);
    EXPECT_EQ(after.substr(0, 5), "9999|");
    EXPECT_EQ(before.substr(0, after.size() - 5), after.substr(5));
    // Only whole entries were dropped, plus the final bar of the cut.
    std::string full = "9999|" + before;
    EXPECT_EQ(full[after.size()], '|');
    EXPECT_NE(after.back(), '|');
}

TEST(UndoList, TrimCuts) {
    struct Case {
        std::string in;
        std::string want;
    } cases[] = {
        // 256 characters ending in a bar: the first cut removes that bar only.
        {std::string(252, '1') + "|22|", std::string(252, '1') + "|22"},
        {"5|", "5|"},
        // No bar at all and too long: cut at the limit instead of looping.
        {std::string(300, '7'), std::string(255, '7')},
    };
    for (const auto& c : cases) {
        std::string got = TrimUndoList(c.in);
        EXPECT_EQ(got, c.want) << c.in.size();
        EXPECT_LE(got.size(), 255u);
    }
}

TEST(UndoList, DropAndPrepend) {
    EXPECT_EQ(DropFirstUndoEntry("18|11|5|"), "11|5|");
    EXPECT_EQ(DropFirstUndoEntry("5|"), "");
    EXPECT_EQ(DropFirstUndoEntry("5"), "");
    EXPECT_EQ(PrependUndoEntry("11|5|", 16), "16|11|5|");
}

TEST(RedoList, Tokens) {
    std::string r;
    r = PrependRedoToken(r, '1');
    r = PrependRedoToken(r, 'S');
    EXPECT_EQ(r, "S#1#");
    RedoHead h = SplitRedoHead(r);
    EXPECT_EQ(h.head, "S");
    EXPECT_EQ(h.rest, "1#");
    h = SplitRedoHead("1");
    EXPECT_EQ(h.head, "1");
    EXPECT_EQ(h.rest, "");
}

TEST(InkNames, Rules) {
    EXPECT_EQ(InkName(17), "AnnotateInk17");
    EXPECT_TRUE(HasInkPrefix("xAnnotateInk3_TpUoSch"));
    EXPECT_FALSE(HasInkPrefix("annotateink3"));
    EXPECT_EQ(ScratchSuffixPos("AnnotateInk3_TpUoSch"), 12u);
    EXPECT_EQ(ScratchName("AnnotateInk3"), "AnnotateInk3_TpUoSch");
    auto names = BuildInkNameArray(13, 17);
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names.front(), "AnnotateInk13");
    EXPECT_EQ(names.back(), "AnnotateInk17");
    EXPECT_TRUE(BuildInkNameArray(13, 12).empty());
}
