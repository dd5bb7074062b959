// Every host member that one Annotate batch and one UndoInk use, made to fail in turn by the
// simulated Word's fault injection: the host survives, the command finishes and screen updating
// is back on.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "scriv/testing/paths.h"
#include "scriv/testing/screen.h"
#include "word_fixture.h"

using namespace e2e;
using hostsim_test::pumpFor;

namespace {

// "get Shapes.Count" -> "Shapes.Count", in order of first use.
std::vector<std::string> Members(const json& calls, bool all = false) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (auto& c : calls) {
        std::string s = c.get<std::string>();
        size_t sp = s.find(' ');
        std::string m = sp == std::string::npos ? s : s.substr(sp + 1);
        size_t paren = m.find_first_of("( =");
        if (paren != std::string::npos) m = m.substr(0, paren);
        if (seen.insert(m).second || all) out.push_back(m);
    }
    return out;
}

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

struct Outcome {
    std::string command, member;
    int faultHits = 0;
    bool finished = false, alive = false, screenUpdating = false;
    std::string note;
};


class FaultSweep : public ::testing::TestWithParam<const wchar_t*> {
protected:
    static void SetUpTestSuite() { reg_ = new Registration; }
    static void TearDownTestSuite() {
        delete reg_;
        reg_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(reg_->ok()) << "regsvr32 Lexink.dll failed";
        StartHost();
        clean_ = Wide(scriv::testing::DosPath(scriv::testing::OutDir())) + L"\\e2e-fault-clean.json";
        inked_ = Wide(scriv::testing::DosPath(scriv::testing::OutDir())) + L"\\e2e-fault-inked.json";
        w.SetProperty(L"UndoAnnotateInk", L"");
        ASSERT_TRUE(w.ctl.call(L"SaveDocument", {Var(clean_)}).ok());
    }
    void TearDown() override { w.Stop(); }
    void StartHost() {
        ASSERT_TRUE(w.Start(GetParam())) << "hostsim.exe did not come up";
        w.ctl.put(L"Recording", Var(true));
    }
    // UndoInk answered "Yes and Stop" at its question.
    void RunUndo() {
        w.ctl.call(L"QueueAnswer", {Var(kYesStop)});
        w.ctl.call(L"RunMacro", {Var(L"UndoInk")});
    }
    static constexpr int kYesStop = 1002;

    bool Alive() {
        HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, w.host.pid());
        if (!h) return false;
        bool alive = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
        CloseHandle(h);
        return alive;
    }
    bool Reopen(const std::wstring& path) {
        w.ctl.call(L"CloseDocument");
        return w.ctl.call(L"OpenDocument", {Var(path)}).ok();
    }
    // Calls of the failing member since the case began, from the call record.
    int FaultHits(const std::string& member) {
        json calls = json::parse(w.ctl.call(L"Calls").value.toUtf8(), nullptr, false);
        if (!calls.is_array()) return -1;
        int n = 0;
        for (auto& m : Members(calls, true)) n += m == member;
        return n;
    }
    struct BoxSearch {
        DWORD pid;
        int n;
    };
    static BOOL CALLBACK CloseBox(HWND h, LPARAM lp) {
        auto* c = reinterpret_cast<BoxSearch*>(lp);
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        char cls[16] = {};
        GetClassNameA(h, cls, sizeof cls);
        if (pid == c->pid && IsWindowVisible(h) && lstrcmpA(cls, "#32770") == 0 && GetDlgItem(h, IDOK) &&
            !GetDlgItem(h, kYesStop)) {
            PostMessageA(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            ++c->n;
        }
        return TRUE;
    }
    // Posts OK to the host's open message boxes; true when there was one.
    bool CloseMessageBoxes() {
        BoxSearch ctx{w.host.pid(), 0};
        EnumWindows(CloseBox, reinterpret_cast<LPARAM>(&ctx));
        return ctx.n > 0;
    }
    // One Annotate with two strokes in one batch, then bStart cleared.
    void AnnotateBatch(Outcome* o) {
        w.ctl.put(L"Flag", Var(false), {Var(L"bCanUndoScratch")});
        w.ctl.call(L"RunMacro", {Var(L"Annotate")});
        WaitFor([&] { return w.CanUndoScratch() || !w.Running(); }, 3000);
        if (w.Running()) {
            POINT org = w.PaneOrigin();
            pumpFor(200);
            w.Draw(Line(org.x + 360, org.y + 200, org.x + 420, org.y + 240));
            w.Draw(Line(org.x + 440, org.y + 200, org.x + 440, org.y + 260));
            const bool batch = WaitFor([&] { return !w.Running() || w.Property(L"UndoAnnotateInk") != L""; }, 4000);
            if (o) o->note = !w.Running() ? "ended by itself" : batch ? "batch converted" : "no batch";
            pumpFor(300);
        } else if (o) {
            o->note = "refused to start";
        }
        w.ctl.put(L"Flag", Var(false), {Var(L"bStart")});
    }
    void Finish(Outcome& o, int ms) {
        o.finished = WaitFor([&] { return !w.Running(); }, ms);
        o.alive = Alive();
        if (o.alive) {
            o.faultHits = FaultHits(o.member);
            o.screenUpdating = w.Dump()["screenUpdating"] == true;
        }
        outcomes_.push_back(o);
    }
    void Print() {
        std::printf("\n%-10s %-44s %5s %8s %6s %7s  %s\n", "command", "member failed", "hits", "finished", "alive",
                    "screen", "note");
        for (auto& o : outcomes_)
            std::printf("%-10s %-44s %5d %8s %6s %7s  %s\n", o.command.c_str(), o.member.c_str(), o.faultHits,
                        o.finished ? "yes" : "NO", o.alive ? "yes" : "NO", o.screenUpdating ? "on" : "OFF",
                        o.note.c_str());
        std::fflush(stdout);
    }

    static inline Registration* reg_ = nullptr;
    WordSession w;
    std::wstring clean_, inked_;
    std::vector<Outcome> outcomes_;
};

TEST_P(FaultSweep, EveryHostCallOfABatchAndAnUndoFailsInTurn) {
    // The members one batch and one undo use, from the host's call record.
    w.ctl.call(L"ClearCalls");
    AnnotateBatch(nullptr);
    ASSERT_TRUE(WaitFor([&] { return !w.Running(); }, 4000));
    const std::wstring list = w.Property(L"UndoAnnotateInk");
    ASSERT_NE(list, L"") << "the recording batch was not converted";
    std::printf("recording batch: list \"%ls\"\n", list.c_str());
    const json annotateCalls = json::parse(w.ctl.call(L"Calls").value.toUtf8());
    ASSERT_TRUE(w.ctl.call(L"SaveDocument", {Var(inked_)}).ok());

    w.ctl.call(L"ClearCalls");
    w.ctl.call(L"ClearBoxes");
    RunUndo();
    ASSERT_TRUE(WaitFor([&] { return !w.Running(); }, 8000)) << "UndoInk did not end";
    ASSERT_EQ(w.ctl.i(L"PendingAnswers"), 0) << "UndoInk asked nothing";
    ASSERT_TRUE(w.TopShapes().empty()) << "UndoInk removed nothing: " << w.TopShapes().dump();
    const json undoCalls = json::parse(w.ctl.call(L"Calls").value.toUtf8());
    std::printf("UndoInk without faults: boxes %s, list now \"%ls\"\n", w.ctl.call(L"Boxes").value.toUtf8().c_str(),
                w.Property(L"UndoAnnotateInk").c_str());

    const std::vector<std::string> annotate = Members(annotateCalls), undo = Members(undoCalls);
    std::printf("Annotate batch: %zu calls of %zu members; UndoInk: %zu calls of %zu members\n", annotateCalls.size(),
                annotate.size(), undoCalls.size(), undo.size());
    ASSERT_GT(annotate.size(), 10u);
    ASSERT_GT(undo.size(), 3u);

    for (const std::string& m : annotate) {
        SCOPED_TRACE("Annotate, " + m + " failing");
        Outcome o{"Annotate", m, 0, false, false, false, ""};
        ASSERT_TRUE(Reopen(clean_));
        w.ctl.call(L"ClearFaults");
        w.ctl.call(L"ClearBoxes");
        w.ctl.call(L"ClearCalls");
        ASSERT_TRUE(w.ctl.call(L"SetFault", {Var(Wide(m)), Var(0)}).ok());
        AnnotateBatch(&o);
        Finish(o, 5000);
        EXPECT_TRUE(o.alive) << "the host died";
        if (!o.alive) break;
        EXPECT_TRUE(o.finished) << "Annotate did not end";
        EXPECT_TRUE(o.screenUpdating) << "screen updating left off";
        EXPECT_GT(o.faultHits, 0) << "the failing member was not called";
        w.ctl.call(L"ClearFaults");
        // The same host serves every case. A case that started the capture and made no ink
        // must leave nothing behind in it: with the fault gone, the next batch converts. (A
        // refused start touches neither the capture library nor the window.)
        if (o.note == "ended by itself" || o.note == "no batch") {
            ASSERT_TRUE(Reopen(clean_));
            Outcome check;
            AnnotateBatch(&check);
            WaitFor([&] { return !w.Running(); }, 4000);
            EXPECT_EQ(check.note, "batch converted") << "the host takes no ink after the case";
            outcomes_.back().note += check.note == "batch converted" ? "; then a batch converts"
                                                                     : "; then NO batch converts";
        }
    }
    for (const std::string& m : undo) {
        if (!Alive()) break;
        SCOPED_TRACE("UndoInk, " + m + " failing");
        Outcome o{"UndoInk", m, 0, false, false, false, ""};
        ASSERT_TRUE(Reopen(inked_));
        w.ctl.call(L"ClearFaults");
        w.ctl.call(L"ClearBoxes");
        w.ctl.call(L"ClearCalls");
        ASSERT_TRUE(w.ctl.call(L"SetFault", {Var(Wide(m)), Var(0)}).ok());
        RunUndo();
        // A message before the question takes the answer queued for the question and stays
        // open (it has no such button): answered here with OK, as its user would.
        WaitFor([&] { return !w.Running(); }, 3000);
        if (w.Running() && w.ctl.i(L"PendingAnswers") == 0 && CloseMessageBoxes()) o.note = " (message answered)";
        Finish(o, 8000);
        if (o.alive) {
            w.ctl.call(L"ClearFaults");
            std::wstring l = w.Property(L"UndoAnnotateInk");
            outcomes_.back().note = "list \"" + std::string(l.begin(), l.end()) + "\", " +
                                    std::to_string(w.TopShapes().size()) + " ink group(s) left" +
                                    outcomes_.back().note;
        }
        // A question not asked leaves the queued answer, a command not finished its state: a
        // new host for the next case.
        if (o.alive && (!o.finished || w.ctl.i(L"PendingAnswers") != 0)) {
            outcomes_.back().note += " (no question)";
            w.Stop();
            StartHost();
        }
        EXPECT_TRUE(o.alive) << "the host died";
        if (!o.alive) break;
        EXPECT_TRUE(o.finished) << "UndoInk did not end";
        EXPECT_TRUE(o.screenUpdating) << "screen updating left off";
        EXPECT_GT(o.faultHits, 0) << "the failing member was not called";
        w.ctl.call(L"ClearFaults");
    }
    Print();
}

// Word 97 with the line tool's button failing: the scribble never appears, so the batch is
// dropped and annotation mode ends. Then, with the fault cleared, the same host inks and undoes:
// a dropped batch left unacknowledged would keep the capture library from taking any stroke for
// the rest of the process, and the undo would find no ink.
TEST(DroppedBatch, TheSameHostInksAndUndoesAfterwards) {
    Registration reg;
    ASSERT_TRUE(reg.ok()) << "regsvr32 Lexink.dll failed";
    WordSession w;
    ASSERT_TRUE(w.Start(L"8.0")) << "hostsim.exe did not come up";
    ASSERT_TRUE(w.ctl.call(L"SetFault", {Var(L"CommandBarControl.Execute"), Var(0)}).ok());
    ASSERT_TRUE(w.StartInking());
    const POINT org = w.PaneOrigin();
    const POINT mid{org.x + 390, org.y + 220};  // a point of the stroke
    const COLORREF page = scriv::testing::ScreenPixel(mid.x, mid.y);
    std::string why;
    ASSERT_TRUE(w.Draw(Line(org.x + 360, org.y + 200, org.x + 420, org.y + 240), &why)) << why;
    EXPECT_NE(scriv::testing::ScreenPixel(mid.x, mid.y), page) << "no live ink";
    ASSERT_TRUE(WaitFor([&] { return !w.Running(); }, 8000)) << "annotation mode did not end at the retry bound";
    EXPECT_TRUE(w.TopShapes().empty()) << "the dropped batch made shapes: " << w.TopShapes().dump();
    EXPECT_EQ(w.Property(L"UndoAnnotateInk"), L"");
    EXPECT_TRUE(w.Dump()["screenUpdating"] == true);
    EXPECT_TRUE(scriv::testing::WaitForPixel(mid.x, mid.y, page)) << "the dropped ink stays on the screen";
    w.ctl.call(L"ClearFaults");

    ASSERT_TRUE(w.StartInking());
    ASSERT_TRUE(w.Draw(Line(org.x + 360, org.y + 300, org.x + 420, org.y + 340), &why)) << why;
    ASSERT_TRUE(w.WaitForBatch(L"", 6000)) << "the batch after the dropped one was not converted";
    EXPECT_EQ(w.TopShapes().size(), 1u);
    ASSERT_TRUE(w.StopInking());

    w.ctl.call(L"ClearBoxes");
    w.ctl.call(L"QueueAnswer", {Var(1002)});  // Yes and Stop
    w.ctl.call(L"RunMacro", {Var(L"UndoInk")});
    ASSERT_TRUE(WaitFor([&] { return !w.Running(); }, 8000)) << "UndoInk did not end";
    const json boxes = json::parse(w.ctl.call(L"Boxes").value.toUtf8(), nullptr, false);
    ASSERT_TRUE(boxes.is_array() && boxes.size() == 1u) << boxes.dump();
    EXPECT_EQ(boxes[0]["text"], "Confirm to remove the selected ink?");
    EXPECT_TRUE(w.TopShapes().empty()) << "UndoInk removed nothing";
}

INSTANTIATE_TEST_SUITE_P(Versions, FaultSweep, ::testing::Values(L"8.0", L"11.0"),
                         [](const auto& info) { return info.param[0] == L'8' ? std::string("Word97") : std::string("Word2003"); });

}  // namespace
