#include "word_host.h"

#include "host_window.h"
#include "ink_builder.h"
#include "messages.h"
#include "prompt.h"
#include "registry_reader.h"
#include "word_rules.h"

namespace lexink {

using inkcore::com::Arg;
using inkcore::com::Auto;
using inkcore::com::AutoProperties;
using inkcore::com::AutoShape;
using inkcore::com::AutoShapes;
using inkcore::com::NamedArg;
using inkcore::com::VertexSource;

namespace {

Auto ShapeObject(inkcore::HostShape& shape) {
    auto* s = dynamic_cast<AutoShape*>(&shape);
    return s ? s->Object() : Auto();
}

}  // namespace

WordHost::WordHost(IDispatch* wordObj, VARIANT_BOOL* bStart, VARIANT_BOOL* bCanUndoScratch)
    : word_(Auto::Share(wordObj)), bStart_(bStart), canUndoScratch_(bCanUndoScratch),
      lastGoodView_(kViewPrintLayout) {}

Auto WordHost::Document() const { return word_.Obj(L"ActiveDocument"); }
Auto WordHost::View() const { return word_.Obj(L"ActiveWindow").Obj(L"View"); }

long WordHost::ReadViewType() const { return View().Get(L"Type").LongOr(kViewUnread); }

bool WordHost::PassesChecks() {
    // An unreadable count reads as no document (the count's variable starts at 0).
    long count = word_.Obj(L"Documents").Get(L"Count").LongOr(0);
    if (count < 1) {
        Message(inkcore::msg::kWordNoDocument);
        return false;
    }
    long protection = Document().Get(L"ProtectionType").LongOr(0);
    if (ProtectionRefusesInk(protection)) {
        Message(inkcore::msg::kWordProtected);
        return false;
    }
    return true;
}

inkcore::PropertyStore* WordHost::Properties() {
    Auto props = Document().Obj(L"CustomDocumentProperties");
    if (!props) return nullptr;
    properties_.push_back(std::make_unique<AutoProperties>(std::move(props)));
    return properties_.back().get();
}

inkcore::ShapePtr WordHost::FindInkShape(const std::string& name) {
    AutoShapes shapes(Document().Obj(L"Shapes"), VertexSource::Vertices);
    return shapes.ItemByName(name);
}

void WordHost::ShowInkShape(inkcore::HostShape&, const std::string& name) {
    Auto shapes = Document().Obj(L"Shapes");
    Auto shape = shapes.Obj(L"Item", {name});
    shape.Call(L"Select");
    if (UsesScribble(MajorVersion().value_or(0))) {
        word_.Obj(L"Selection").Call(L"GoTo", {}, {{L"What", Arg(kGoToObject)}, {L"Name", Arg(name)}});
    } else {
        word_.Obj(L"ActiveWindow").Call(L"ScrollIntoView", {shape.Get(), true});
    }
    shapes.Obj(L"Item", {name}).Call(L"Select");
}

std::vector<inkcore::CollectionPtr> WordHost::InkCollections() {
    std::vector<inkcore::CollectionPtr> out;
    if (Auto shapes = Document().Obj(L"Shapes")) {
        out.push_back(std::make_unique<AutoShapes>(std::move(shapes), VertexSource::Vertices));
    }
    return out;
}

void WordHost::Message(const std::string& text) { inkcore::ShowInkMessage(inkcore::PromptOwner(), text); }

bool WordHost::AskYesNo(const std::string& question) { return inkcore::AskYesNoQuestion(inkcore::PromptOwner(), question); }

int WordHost::AskInkAction(const std::string& question) {
    return inkcore::AskInkAction(inkcore::PromptOwner(), question, inkcore::PlacementOf(word_));
}

void WordHost::SetScreenUpdating(bool on) { word_.Put(L"ScreenUpdating", on); }
void WordHost::ScreenRefresh() { word_.Call(L"ScreenRefresh"); }

void WordHost::CollapseSelection() {
    Auto sel = word_.Obj(L"Selection");
    if (auto start = sel.Get(L"Start").Long()) sel.Put(L"End", *start);
}

void WordHost::PumpMessages() { inkcore::PumpPendingMessages(); }

std::optional<bool> WordHost::HostUndo() { return Document().Call(L"Undo").Bool(); }
void WordHost::HostUndoClear() { Document().Call(L"UndoClear"); }

void WordHost::KeepCaret() {
    Auto range = word_.Obj(L"Selection").Obj(L"Range");
    Document().Obj(L"Bookmarks").Call(L"Add", {}, {{L"Name", Arg(kCaretBookmark)}, {L"Range", Arg(range.Get())}});
}

void WordHost::RestoreCaret() {
    word_.Obj(L"Selection").Call(L"GoTo", {}, {{L"What", Arg(kGoToBookmark)}, {L"Name", Arg(kCaretBookmark)}});
    Document().Obj(L"Bookmarks", {kCaretBookmark}).Call(L"Delete");
}

std::optional<long> WordHost::CaretPage() {
    return word_.Obj(L"Selection").Get(L"Information", {kInfoActiveEndPageNumber}).Long();
}

std::optional<long> WordHost::PageOfShape(inkcore::HostShape& shape) {
    if (!ShapeObject(shape).Call(L"Select")) return std::nullopt;
    return CaretPage();
}

void WordHost::ApplyFlowMode(inkcore::HostShape& shape, int flowMode) {
    if (flowMode == 2) ShapeObject(shape).Put(L"RelativeVerticalPosition", kRelativeToPage);
}

void WordHost::EndOfBatchTidy() { CollapseSelection(); }

std::optional<int> WordHost::MajorVersion() {
    if (auto v = word_.Get(L"Version").String()) return MajorVersionOf(*v);
    return std::nullopt;
}

std::optional<inkcore::PointF> WordHost::CheckPageSetup() {
    Auto setup = Document().Obj(L"PageSetup");
    auto w = setup.Get(L"PageWidth").Single();
    auto h = setup.Get(L"PageHeight").Single();
    if (!w || !h) {
        Message(inkcore::msg::kWordPlainTextMail);
        return std::nullopt;
    }
    return inkcore::PointF{*w, *h};
}

void WordHost::SwitchToPrintLayoutIfNeeded() {
    long view = ReadViewType();
    if (ViewSwitchedToPrintLayout(view)) View().Put(L"Type", kViewPrintLayout);
}

bool WordHost::PrepareInkableView() {
    if (!CheckPageSetup()) return false;
    if (ReadViewType() == kViewPrintPreview) return false;
    SwitchToPrintLayoutIfNeeded();
    return true;
}

void WordHost::PrepareViewAfterSwitch() { SwitchToPrintLayoutIfNeeded(); }

void WordHost::RecordLastGoodView() {
    long view = ReadViewType();
    lastGoodView_ = LastGoodViewAfterStart(view == kViewUnread ? std::nullopt : std::optional<long>(view));
    rememberedDocument_ = DocumentIdentity();
}

void WordHost::ViewGuard() {
    long view = ReadViewType();
    switch (GuardView(view)) {
        case ViewGuardAction::Nothing:
            return;
        case ViewGuardAction::RecordAsGood:
            lastGoodView_ = view;
            return;
        case ViewGuardAction::TakeBack:
            View().Put(L"Type", lastGoodView_);
            if (DocumentIdentity() == rememberedDocument_) Message(inkcore::msg::kWordViewSwitch);
            return;
    }
}

std::optional<std::string> WordHost::DocumentIdentity() { return Document().Get(L"Name").String(); }

bool WordHost::StopRequested() { return bStart_ && *bStart_ == VARIANT_FALSE; }

void WordHost::EnableScratchUndo() {
    if (canUndoScratch_ && *canUndoScratch_ == VARIANT_FALSE) *canUndoScratch_ = VARIANT_TRUE;
}

std::optional<bool> WordHost::ScreenUpdating() { return word_.Get(L"ScreenUpdating").Bool(); }

inkcore::CollectionPtr WordHost::BatchShapes() {
    Auto shapes = Document().Obj(L"Shapes");
    if (!shapes) return nullptr;
    return std::make_unique<AutoShapes>(std::move(shapes), VertexSource::Vertices);
}

inkcore::Calibration WordHost::CalibrationFor(int majorVersion) {
    return UsesScribble(majorVersion) ? inkcore::Calibration::Scribble : inkcore::Calibration::ReferenceShape;
}

void WordHost::SelectLineTool() {
    word_.Obj(L"CommandBars", {"Lines"}).Obj(L"Controls", {6}).Call(L"Execute");
}

void WordHost::SelectSelectionTool() {
    word_.Obj(L"CommandBars", {"Drawing"}).Obj(L"Controls", {2}).Call(L"Execute");
}

std::optional<inkcore::PointF> WordHost::PageSize() { return CheckPageSetup(); }

std::optional<inkcore::PixelRect> WordHost::ShapeScreenRect(inkcore::HostShape& shape) {
    Auto obj = ShapeObject(shape);
    long l = 0, t = 0, w = 0, h = 0;
    if (!word_.Obj(L"ActiveWindow")
             .Call(L"GetPoint", {Arg::RefLong(&l), Arg::RefLong(&t), Arg::RefLong(&w), Arg::RefLong(&h), obj.Get()}))
        return std::nullopt;
    return inkcore::PixelRect{static_cast<int32_t>(l), static_cast<int32_t>(t), static_cast<int32_t>(w),
                              static_cast<int32_t>(h)};
}

std::optional<int> WordHost::Zoom() {
    if (auto z = View().Obj(L"Zoom").Get(L"Percentage").Long()) return static_cast<int>(*z);
    return std::nullopt;
}

int WordHost::BatchFlowMode(int majorVersion) {
    inkcore::Win32SettingsRegistry registry;
    bool warn = false;
    int mode = inkcore::ResolveWordFlowMode(inkcore::ReadFlowMode(registry), majorVersion, warn);
    if (warn) Message(inkcore::msg::kWordFlowModeOld);
    return mode;
}

}  // namespace lexink
