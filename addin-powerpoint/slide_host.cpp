#include "slide_host.h"

#include <algorithm>
#include <cctype>

#include "auto_shapes.h"
#include "host_window.h"
#include "messages.h"
#include "prompt.h"
#include "slide_rules.h"

namespace slideink {

using inkcore::com::Arg;
using inkcore::com::Auto;
using inkcore::com::AutoProperties;
using inkcore::com::AutoShape;
using inkcore::com::AutoShapes;
using inkcore::com::VertexSource;

namespace {

Auto ShapeObject(inkcore::HostShape& shape) {
    auto* s = dynamic_cast<AutoShape*>(&shape);
    return s ? s->Object() : Auto();
}

std::optional<int> AsInt(std::optional<long> v) {
    if (!v) return std::nullopt;
    return static_cast<int>(*v);
}

}  // namespace

SlideHost::SlideHost(IDispatch* ppObj, VARIANT_BOOL* bExit, VARIANT_BOOL* bCanUndoScratch)
    : ppt_(Auto::Share(ppObj)), bExit_(bExit), canUndoScratch_(bCanUndoScratch) {}

Auto SlideHost::Presentation() const { return ppt_.Obj(L"ActivePresentation"); }
Auto SlideHost::Window() const { return ppt_.Obj(L"ActiveWindow"); }
Auto SlideHost::View() const { return Window().Obj(L"View"); }

bool SlideHost::PassesChecks() {
    // An unreadable count reads as none.
    if (ppt_.Obj(L"Presentations").Get(L"Count").LongOr(0) < 1) {
        Message(inkcore::msg::kPptNoPresentation);
        return false;
    }
    if (Presentation().Obj(L"Slides").Get(L"Count").LongOr(0) < 1) {
        Message(inkcore::msg::kPptNoSlide);
        return false;
    }
    return true;
}

inkcore::PropertyStore* SlideHost::Properties() {
    Auto props = Presentation().Obj(L"CustomDocumentProperties");
    if (!props) return nullptr;
    properties_.push_back(std::make_unique<AutoProperties>(std::move(props)));
    return properties_.back().get();
}

std::vector<inkcore::CollectionPtr> SlideHost::SlideCollections() {
    std::vector<inkcore::CollectionPtr> out;
    Auto slides = Presentation().Obj(L"Slides");
    const long n = slides.Get(L"Count").LongOr(0);
    for (long k = 1; k <= n; ++k) {
        // A slide that cannot be reached keeps its place, so that indexes stay slide numbers.
        Auto shapes = slides.Obj(L"Item", {k}).Obj(L"Shapes");
        out.push_back(shapes ? std::make_unique<AutoShapes>(std::move(shapes), VertexSource::Nodes) : nullptr);
    }
    return out;
}

std::vector<inkcore::CollectionPtr> SlideHost::InkCollections() {
    std::vector<inkcore::CollectionPtr> out;
    for (auto& c : SlideCollections()) {
        if (c) out.push_back(std::move(c));
    }
    return out;
}

inkcore::ShapePtr SlideHost::FindInkShape(const std::string& name) {
    return FindOnSlides(SlideCollections(), name).shape;
}

void SlideHost::ShowByName(const std::string& name) {
    SlideShape hit = FindOnSlides(SlideCollections(), name);
    if (!hit.shape) return;
    View().Call(L"GoToSlide", {hit.slide});
    ShapeObject(*hit.shape).Call(L"Select");
}

void SlideHost::ShowInkShape(inkcore::HostShape&, const std::string& name) { ShowByName(name); }

void SlideHost::Message(const std::string& text) { inkcore::ShowInkMessage(inkcore::PromptOwner(), text); }

bool SlideHost::AskYesNo(const std::string& question) { return inkcore::AskYesNoQuestion(inkcore::PromptOwner(), question); }

int SlideHost::AskInkAction(const std::string& question) {
    return inkcore::AskInkAction(inkcore::PromptOwner(), question, inkcore::PlacementOf(ppt_));
}

void SlideHost::PumpMessages() { inkcore::PumpPendingMessages(); }

void SlideHost::AfterWalkRemoval() {
    if (HWND focus = GetFocus()) SendMessageA(focus, WM_PAINT, 0, 0);
}

std::optional<int> SlideHost::MajorVersion() {
    if (auto v = ppt_.Get(L"Version").String()) return MajorVersionOf(*v);
    return std::nullopt;
}

void SlideHost::PrepareAnnotate() { View().Put(L"ZoomToFit", true); }

bool SlideHost::ExitRequested() { return bExit_ && *bExit_ != VARIANT_FALSE; }

void SlideHost::RequestExit() {
    if (bExit_) *bExit_ = VARIANT_TRUE;
}

void SlideHost::EnableScratchUndo() {
    if (canUndoScratch_ && *canUndoScratch_ == VARIANT_FALSE) *canUndoScratch_ = VARIANT_TRUE;
}

std::optional<long> SlideHost::SlideShowCount() { return ppt_.Obj(L"SlideShowWindows").Get(L"Count").Long(); }

std::optional<std::string> SlideHost::DocumentIdentity() {
    auto name = Presentation().Get(L"FullName").String();
    if (name) {
        std::transform(name->begin(), name->end(), name->begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    return name;
}

inkcore::CollectionPtr SlideHost::BatchShapes() {
    Auto shapes = View().Obj(L"Slide").Obj(L"Shapes");
    if (!shapes) return nullptr;
    return std::make_unique<AutoShapes>(std::move(shapes), VertexSource::Nodes);
}

std::optional<int> SlideHost::Zoom() { return AsInt(View().Get(L"Zoom").Long()); }
std::optional<int> SlideHost::ViewType() { return AsInt(Window().Get(L"ViewType").Long()); }
std::optional<int> SlideHost::PaneViewType() { return AsInt(Window().Obj(L"ActivePane").Get(L"ViewType").Long()); }
void SlideHost::SetViewType(int viewType) { Window().Put(L"ViewType", viewType); }
void SlideHost::ActivatePane(int index) { Window().Obj(L"Panes", {index}).Call(L"Activate"); }

std::optional<inkcore::PointF> SlideHost::SlideSize() {
    Auto setup = Presentation().Obj(L"PageSetup");
    auto w = setup.Get(L"SlideWidth").Single();
    auto h = setup.Get(L"SlideHeight").Single();
    if (!w || !h) return std::nullopt;
    return inkcore::PointF{*w, *h};
}

std::optional<int32_t> SlideHost::PointsToScreenPixelsX(float points) {
    return AsInt(Window().Call(L"PointsToScreenPixelsX", {points}).Long());
}

std::optional<int32_t> SlideHost::PointsToScreenPixelsY(float points) {
    return AsInt(Window().Call(L"PointsToScreenPixelsY", {points}).Long());
}

void SlideHost::ZoomOutAndFit() {
    Auto view = View();
    view.Put(L"Zoom", 400);
    view.Put(L"ZoomToFit", true);
}

std::optional<long> SlideHost::SlideIndex() { return View().Obj(L"Slide").Get(L"SlideIndex").Long(); }
std::optional<long> SlideHost::SlideCount() { return Presentation().Obj(L"Slides").Get(L"Count").Long(); }
void SlideHost::GoToSlide(long index) { View().Call(L"GoToSlide", {index}); }

void SlideHost::RevealRestoredInk(const std::string& name) {
    std::string top = FindTopInkName(SlideCollections(), name);
    if (!top.empty()) ShowByName(top);
}

}  // namespace slideink
