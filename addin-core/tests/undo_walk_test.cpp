#include <gtest/gtest.h>

#include <functional>

#include "fake_host.h"
#include "ink_builder.h"
#include "ink_names.h"
#include "ink_store.h"
#include "messages.h"

using namespace inkcore;
using fake::Doc;
using Names = std::vector<std::string>;

namespace {

// Two batches: 4 shapes grouped as 5, then 5 shapes grouped as 11; list "11|5|".
void TwoBatches(Doc& d) {
    d.AddBatch(0, 4);
    d.AddBatch(5, 5);
    d.SetProp(kUndoListProperty, "11|5|");
}

Names N(std::initializer_list<long> numbers) {
    Names v;
    for (long n : numbers) v.push_back(InkName(n));
    return v;
}

}  // namespace

struct WalkCase {
    const char* what;
    std::function<void(Doc&)> setup;
    bool confirm;
    std::vector<int> answers;
    Names topAfter;        // top-level shapes after the command
    Names shown;           // candidates shown to the user, in order
    Names messages;        // message boxes
    std::string redoAfter;
};

class UndoWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(UndoWalk, Case) {
    const WalkCase& c = GetParam();
    Doc d;
    c.setup(d);
    const std::string listBefore = d.Prop(kUndoListProperty);
    for (int a : c.answers) d.answers.push_back(a);
    UndoInk(d, c.confirm);
    EXPECT_EQ(d.TopNames(), c.topAfter);
    EXPECT_EQ(d.shown, c.shown);
    EXPECT_EQ(d.messages, c.messages);
    EXPECT_EQ(d.Prop(kRedoListProperty), c.redoAfter);
    // Every path ends by writing the starting list back, and with screen updating on.
    EXPECT_EQ(d.Prop(kUndoListProperty), listBefore);
    EXPECT_TRUE(d.screenUpdating);
    EXPECT_TRUE(d.answers.empty()) << "unused answers";
}

INSTANTIATE_TEST_SUITE_P(
    Word, UndoWalk,
    ::testing::Values(
        WalkCase{"quick undo removes the newest group", TwoBatches, false, {}, N({5}), N({11}),
                 {}, "1#"},
        WalkCase{"no and next, then yes and stop removes the second newest only", TwoBatches, true,
                 {kNoAndNext, kYesAndStop}, N({11}), N({11, 5}), {}, "1#"},
        WalkCase{"no and stop on the first question changes nothing", TwoBatches, true,
                 {kNoAndStop}, N({5, 11}), N({11}), {}, ""},
        WalkCase{"yes and next through everything ends with no more ink", TwoBatches, true,
                 {kYesAndNext, kYesAndNext}, {}, N({11, 5}), {msg::kNoMoreInk}, "1#1#"},
        WalkCase{"an ungrouped batch goes shape by shape, highest first",
                 [](Doc& d) {
                     d.AddInk(1), d.AddInk(2), d.AddInk(3);
                     d.SetProp(kUndoListProperty, "4|");
                 },
                 true, {kYesAndNext, kYesAndNext, kYesAndNext}, {}, N({3, 2, 1}),
                 {msg::kNoMoreInk}, "1#1#1#"},
        WalkCase{"a batch of one ungrouped shape is whole",
                 [](Doc& d) {
                     d.AddBatch(0, 2);
                     d.AddInk(4);
                     d.SetProp(kUndoListProperty, "5|3|");
                 },
                 true, {kYesAndNext, kYesAndStop}, {}, N({4, 3}), {}, "1#1#"},
        WalkCase{"a batch removed by hand is skipped without a question",
                 [](Doc& d) {
                     d.AddBatch(0, 4);
                     d.SetProp(kUndoListProperty, "11|5|");
                 },
                 false, {}, {}, N({5}), {}, "1#"},
        WalkCase{"hidden ink is removed silently and marked S",
                 [](Doc& d) {
                     d.AddBatch(0, 4);
                     d.AddBatch(5, 2)->items[0]->visible = false;
                     d.Find(InkName(7))->visible = false;
                     d.SetProp(kUndoListProperty, "8|5|");
                 },
                 false, {}, {}, N({5}), {}, "1#S#"},
        WalkCase{"a group holding erased ink stays and is passed over",
                 [](Doc& d) {
                     d.AddBatch(0, 4);
                     auto g = d.AddBatch(5, 1);
                     g->items[0]->visible = false;
                     g->items[0]->name = "AnnotateInk6_TpUoSch";
                     d.SetProp(kUndoListProperty, "7|5|");
                 },
                 false, {}, N({7}), N({5}), {}, "1#"},
        WalkCase{"an empty list shows the message", [](Doc& d) { d.AddBatch(0, 2); }, true, {},
                 N({3}), {}, {msg::kNoMoreInk}, "<missing>"},
        WalkCase{"a list without a bar shows the message",
                 [](Doc& d) {
                     d.AddBatch(0, 2);
                     d.SetProp(kUndoListProperty, "12");
                 },
                 true, {}, N({3}), {}, {msg::kNoMoreInk}, ""},
        WalkCase{"a hand-edited huge number ends the walk",
                 [](Doc& d) {
                     d.AddBatch(0, 2);
                     d.SetProp(kUndoListProperty, "2000000000|3|");
                 },
                 false, {}, {}, N({3}), {}, "1#"}),
    [](const auto& info) {
        std::string s = info.param.what;
        for (char& ch : s)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return s;
    });

TEST(UndoWalkWord, QuickUndoTwiceThenRedoBringsTheGroupsBack) {
    Doc d;
    TwoBatches(d);
    UndoInk(d, false);
    UndoInk(d, false);
    EXPECT_TRUE(d.TopNames().empty());
    EXPECT_EQ(d.Prop(kUndoListProperty), "11|5|");
    EXPECT_EQ(d.Prop(kRedoListProperty), "1#1#");

    RedoInk(d);
    EXPECT_EQ(d.TopNames(), N({5}));
    RedoInk(d);
    EXPECT_EQ(d.TopNames(), N({5, 11}));
    EXPECT_EQ(d.Find(InkName(11))->items.size(), 5u) << "the same group with its items";
    EXPECT_EQ(d.Prop(kRedoListProperty), "");
    // Undoable again.
    UndoInk(d, false);
    EXPECT_EQ(d.TopNames(), N({5}));
    EXPECT_TRUE(d.messages.empty());
}

TEST(UndoWalkWord, RedoTakesHiddenInkBackInTheSameCommand) {
    Doc d;
    d.AddBatch(0, 4);
    d.AddBatch(5, 2)->items[0]->visible = false;
    d.Find(InkName(7))->visible = false;
    d.AddInk(9);  // single-shape batch 10 made invisible by hand
    d.Find(InkName(9))->visible = false;
    d.SetProp(kUndoListProperty, "10|8|5|");
    UndoInk(d, false);
    ASSERT_EQ(d.Prop(kRedoListProperty), "1#S#S#");
    RedoInk(d);  // the visible group 5
    EXPECT_EQ(d.TopNames(), N({5}));
    RedoInk(d);  // S, S: both hidden ones come back in one command, then nothing is left
    EXPECT_EQ(d.TopNames(), N({5, 8, 9}));
    EXPECT_EQ(d.Prop(kRedoListProperty), "");
    // The redo of hidden ink goes on to the next token, and there is none left.
    EXPECT_EQ(d.messages, Names{msg::kNoRedo});
}

TEST(UndoWalkWord, RedoAfterNewInkIsRefused) {
    Doc d;
    TwoBatches(d);
    UndoInk(d, false);
    ASSERT_EQ(d.Prop(kRedoListProperty), "1#");
    // A new batch of one stroke.
    fake::Shapes shapes(d);
    BatchState b;
    b.base = 11;
    StrokeRecordCopy rec;
    rec.bytes[12] = 2;    // width
    rec.bytes[24] = 255;  // opaque
    BuildInkShape(d, shapes, rec, {{0, 0}, {20, 20}}, b);
    CloseBatch(d, shapes, b);
    EXPECT_EQ(d.Prop(kUndoListProperty), "13|11|5|");
    EXPECT_EQ(d.Prop(kRedoListProperty), "");
    RedoInk(d);
    EXPECT_EQ(d.messages, Names{msg::kNoRedo});
    EXPECT_EQ(d.TopNames(), N({5, 12}));
}

TEST(UndoWalkWord, RedoAfterOtherUndoableWorkChangesNothing) {
    Doc d;
    TwoBatches(d);
    UndoInk(d, false);
    d.DoOtherUndoableWork();
    RedoInk(d);
    EXPECT_EQ(d.TopNames(), N({5}));
    EXPECT_EQ(d.Prop(kRedoListProperty), "1#");
    EXPECT_TRUE(d.messages.empty());
    RedoInk(d);  // now the deletion is next in the host's history
    EXPECT_EQ(d.TopNames(), N({5, 11}));
}

TEST(UndoWalkWord, RedoWithNothingToRestoreEmptiesTheList) {
    Doc d;
    TwoBatches(d);
    d.SetProp(kRedoListProperty, "1#");  // left over, but the host has no history
    RedoInk(d);
    EXPECT_EQ(d.messages, Names{msg::kNoRedo});
    EXPECT_EQ(d.Prop(kRedoListProperty), "");
}

TEST(ClearAndFinalize, ClearKeepsOtherShapes) {
    Doc d;
    d.AddOther("Rectangle 1");
    TwoBatches(d);
    d.AddInk(12)->name = "AnnotateInk12_TpUoSch";
    d.Find("AnnotateInk12_TpUoSch")->visible = false;
    d.AddOther("Oval 2");
    d.AddInk(13), d.AddInk(14);  // adjacent single shapes
    d.SetProp(kRedoListProperty, "1#");

    d.yesNo = {false};
    ClearInk(d);
    EXPECT_EQ(d.top.size(), 7u) << "No changes nothing";

    d.yesNo = {true};
    ClearInk(d);
    EXPECT_EQ(d.TopNames(), (Names{"Rectangle 1", "Oval 2"}));
    EXPECT_EQ(d.Prop(kUndoListProperty), "");
    EXPECT_EQ(d.Prop(kRedoListProperty), "");
    EXPECT_EQ(d.asked, (Names{msg::kClearAll, msg::kClearAll}));
    EXPECT_EQ(d.undoClears, 1);
    EXPECT_TRUE(d.screenUpdating);
}

TEST(ClearAndFinalize, FinalizeEmptiesTheListsAndKeepsTheInk) {
    Doc d;
    TwoBatches(d);
    d.SetProp(kRedoListProperty, "1#");
    d.yesNo = {true};
    FinalizeInk(d);
    EXPECT_EQ(d.asked, Names{msg::kPurge});
    EXPECT_EQ(d.Prop(kUndoListProperty), "");
    EXPECT_EQ(d.Prop(kRedoListProperty), "");
    EXPECT_EQ(d.undoClears, 1);
    UndoInk(d, true);
    EXPECT_EQ(d.messages, Names{msg::kNoMoreInk});
    EXPECT_EQ(d.TopNames(), N({5, 11}));
}

TEST(ChecksAndVariants, FailedChecksChangeNothing) {
    for (auto cmd : std::vector<std::function<void(Doc&)>>{
             [](Doc& d) { UndoInk(d, true); }, [](Doc& d) { UndoInk(d, false); },
             [](Doc& d) { RedoInk(d); }, [](Doc& d) { ClearInk(d); },
             [](Doc& d) { FinalizeInk(d); }}) {
        Doc d;
        TwoBatches(d);
        d.checksPass = false;
        d.yesNo = {true};
        cmd(d);
        EXPECT_EQ(d.TopNames(), N({5, 11}));
        EXPECT_EQ(d.Prop(kUndoListProperty), "11|5|");
        EXPECT_TRUE(d.asked.empty());
    }
}

TEST(ChecksAndVariants, ExcelKeepsNoRedoList) {
    Doc d(kExcelTraits);
    TwoBatches(d);
    d.answers = {kYesAndStop};
    UndoInk(d, true);
    EXPECT_EQ(d.asked, Names{msg::kConfirmDeleteExcel});
    EXPECT_EQ(d.Prop(kRedoListProperty), "<missing>");
    RedoInk(d);
    EXPECT_EQ(d.messages, Names{msg::kRedoNotAvailableExcel});
}

TEST(ChecksAndVariants, FailedHostCallsAreSkipped) {
    // Each operation of the fake made to fail in turn: the walk still ends, restores the list
    // and leaves screen updating on.
    for (const char* op : {"Shapes.Count", "Shapes.ItemByName", "Name", "Type", "Visible",
                           "GroupItems", "Delete", "Props.Count", "Props.NameAt", "Props.Value",
                           "Props.SetValue", "Props.Add", "Undo"}) {
        Doc d;
        TwoBatches(d);
        d.failing = {op};
        UndoInk(d, false);
        RedoInk(d);
        SCOPED_TRACE(op);
        EXPECT_TRUE(d.screenUpdating) << op;
        EXPECT_EQ(d.Prop(kUndoListProperty), "11|5|") << op;
    }
}

TEST(ChecksAndVariants, AWalkWhoseListCannotBeWrittenStillEnds) {
    Doc d;
    d.AddBatch(0, 4);
    d.SetProp(kUndoListProperty, "30|20|11|5|");  // three batches removed by hand
    d.failing = {"Props.SetValue"};
    UndoInk(d, false);
    EXPECT_TRUE(d.TopNames().empty()) << "it went on with the list it meant to write";
    EXPECT_EQ(d.Prop(kUndoListProperty), "30|20|11|5|");
    EXPECT_TRUE(d.screenUpdating);
}
