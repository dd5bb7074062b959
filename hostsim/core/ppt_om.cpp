// PowerPoint's object model: Application, presentations, slides, the document window with
// its view and panes, slide shows.
#include <algorithm>
#include <cmath>

#include "office_om.h"
#include "slidelayout.h"

namespace scriv::hostsim {

namespace {

SlideLayout layoutOf(Host& h, Document& d) {
    int w, hgt;
    h.env.clientSize(d, w, hgt);
    return SlideLayout::of(d, w, hgt);
}

Value collectionItem(Object& coll, Call& c) {
    Call ic;
    ic.kind = kGet;
    ic.args = c.args;
    return coll.session().invokeByName(coll, "Item", ic);
}

[[noreturn]] void failNoPresentation() {
    fail(hr::kFail, "Application (unknown member) : Invalid request.  There is no active presentation.");
}

struct PPApp : Object {
    explicit PPApp(Host& h) : Object(h.session), host(h) {}
    const ClassInfo& info() const override;
    Host& host;
};

struct Presentations : Object {
    explicit Presentations(Host& h) : Object(h.session), host(h) {}
    const ClassInfo& info() const override;
    std::vector<Value> items() override;
    Host& host;
};

struct Presentation : DocObject {
    using DocObject::DocObject;
    const ClassInfo& info() const override;
};

struct Slides : DocObject {
    using DocObject::DocObject;
    const ClassInfo& info() const override;
    std::vector<Value> items() override;
};

struct Slide : DocObject {
    Slide(Host& h, std::shared_ptr<Document> d, int index) : DocObject(h, d), index(index) {}
    const ClassInfo& info() const override;
    void check() const {
        if (index < 0 || index >= static_cast<int>(doc().surfaces.size())) failDeleted();
    }
    int index;
};

struct PPWindow : DocObject {
    using DocObject::DocObject;
    const ClassInfo& info() const override;
};

struct PPView : DocObject {
    using DocObject::DocObject;
    const ClassInfo& info() const override;
};

struct Panes : DocObject {
    using DocObject::DocObject;
    const ClassInfo& info() const override;
};

struct Pane : DocObject {
    Pane(Host& h, std::shared_ptr<Document> d, int index) : DocObject(h, d), index(index) {}
    const ClassInfo& info() const override;
    int index;
};

struct PPPageSetup : DocObject {
    using DocObject::DocObject;
    const ClassInfo& info() const override;
};

struct SlideShowSettings : DocObject {
    using DocObject::DocObject;
    const ClassInfo& info() const override;
};

struct SlideShowWindows : Object {
    explicit SlideShowWindows(Host& h) : Object(h.session), host(h) {}
    const ClassInfo& info() const override;
    Host& host;
};

template <class T>
Value docObj(DocObject& o) {
    return Value::object(std::make_shared<T>(o.host, o.docPtr()));
}

Value slideValue(Host& h, const std::shared_ptr<Document>& d, int index) {
    return Value::object(std::make_shared<Slide>(h, d, index));
}

// The view type of a pane of the normal view.
int paneViewType(Host& h, int pane) {
    switch (pane) {
        case 1: return h.session.version >= 10 ? 11 : 6;  // thumbnails (outline before 10)
        case 3: return 3;                                 // notes page
        default: return 1;                                // slide
    }
}

Value appRect(Host& h, Call& c, int part) {
    double r[4];
    if (c.isPut()) return {};
    if (!h.env.appRect(r[0], r[1], r[2], r[3])) fail(hr::kFail, "Unspecified error");
    return Value::real(r[part], true);
}

void goToSlide(Host& h, Document& d, int index) {
    if (index < 1 || index > static_cast<int>(d.surfaces.size())) failBadValue();
    d.activeSurface = index - 1;
    d.selectedShapes.clear();
    h.notify(d);
}

const ClassInfo& PPApp::info() const {
    using A = PPApp;
    static const ClassInfo ci{
        "Application",
        {member<A>("Name", kGet, [](A& o, Call&) { return Value::str(o.host.session.appName); }),
         member<A>("Version", kGet, [](A& o, Call&) { return Value::str(o.host.session.versionText()); }),
         member<A>("Presentations", kGet | kMethod,
                   [](A& o, Call& c) -> Value {
                       auto p = std::make_shared<Presentations>(o.host);
                       return c.has(0) ? collectionItem(*p, c) : Value::object(p);
                   },
                   {"Index"}),
         member<A>("ActivePresentation", kGet,
                   [](A& o, Call&) {
                       if (!o.host.active) failNoPresentation();
                       return Value::object(std::make_shared<Presentation>(o.host, o.host.active));
                   }),
         member<A>("ActiveWindow", kGet,
                   [](A& o, Call&) {
                       if (!o.host.active) fail(hr::kFail, "Application (unknown member) : Invalid request.  No windows are open.");
                       return Value::object(std::make_shared<PPWindow>(o.host, o.host.active));
                   }),
         member<A>("SlideShowWindows", kGet, [](A& o, Call&) { return Value::object(std::make_shared<SlideShowWindows>(o.host)); }),
         member<A>("CommandBars", kGet | kMethod,
                   [](A& o, Call& c) -> Value {
                       auto b = std::make_shared<CommandBarsObject>(o.host);
                       return c.has(0) ? collectionItem(*b, c) : Value::object(b);
                   },
                   {"Index"}),
         member<A>("AddIns", kGet | kMethod,
                   [](A& o, Call& c) -> Value {
                       auto a = std::make_shared<AddInsObject>(o.host);
                       return c.has(0) ? collectionItem(*a, c) : Value::object(a);
                   },
                   {"Index"}),
         member<A>("Left", kGet | kPut, [](A& o, Call& c) { return appRect(o.host, c, 0); }),
         member<A>("Top", kGet | kPut, [](A& o, Call& c) { return appRect(o.host, c, 1); }),
         member<A>("Width", kGet | kPut, [](A& o, Call& c) { return appRect(o.host, c, 2); }),
         member<A>("Height", kGet | kPut, [](A& o, Call& c) { return appRect(o.host, c, 3); }),
         member<A>("Visible", kGet | kPut,
                   [](A& o, Call& c) {
                       if (!c.isPut()) return Value::integer(o.host.visible ? -1 : 0);
                       o.host.visible = c.putBool();
                       o.host.env.visibilityChanged(o.host.visible);
                       return Value{};
                   }),
         member<A>("Quit", kMethod, [](A& o, Call&) { o.host.env.quit(); return Value{}; })},
        "Name"};
    return ci;
}

std::vector<Value> Presentations::items() {
    std::vector<Value> r;
    for (auto& d : host.documents) r.push_back(Value::object(std::make_shared<Presentation>(host, d)));
    return r;
}

const ClassInfo& Presentations::info() const {
    using P = Presentations;
    static const ClassInfo ci{
        "Presentations",
        {member<P>("Count", kGet, [](P& o, Call&) { return Value::integer(static_cast<int32_t>(o.host.documents.size())); }),
         member<P>("Item", kGet | kMethod,
                   [](P& o, Call& c) {
                       const Value& ix = c.arg(0);
                       if (!c.has(0)) failPlain(hr::kParamNotOptional);
                       auto& v = o.host.documents;
                       if (ix.kind == Value::Kind::String) {
                           for (auto& d : v)
                               if (iequals(d->name, ix.s)) return Value::object(std::make_shared<Presentation>(o.host, d));
                           failBadValue();
                       }
                       int32_t k;
                       if (!ix.toInt(k)) failPlain(hr::kTypeMismatch);
                       if (k < 1 || k > static_cast<int32_t>(v.size())) failBadValue();
                       return Value::object(std::make_shared<Presentation>(o.host, v[static_cast<size_t>(k - 1)]));
                   },
                   {"Index"}),
         member<P>("Add", kMethod, [](P& o, Call&) { return Value::object(std::make_shared<Presentation>(o.host, o.host.newDocument())); },
                   {"WithWindow"}),
         member<P>("Open", kMethod,
                   [](P& o, Call& c) { return Value::object(std::make_shared<Presentation>(o.host, o.host.openDocument(c.strArg(0)))); },
                   {"FileName"})},
        "Item",
        true};
    return ci;
}

const ClassInfo& Presentation::info() const {
    using P = Presentation;
    static const ClassInfo ci{
        "Presentation",
        {member<P>("Name", kGet, [](P& o, Call&) { return Value::str(o.doc().name); }),
         member<P>("FullName", kGet, [](P& o, Call&) { return Value::str(o.doc().path.empty() ? o.doc().name : o.doc().path); }),
         member<P>("Slides", kGet | kMethod,
                   [](P& o, Call& c) -> Value {
                       auto s = std::make_shared<Slides>(o.host, o.docPtr());
                       return c.has(0) ? collectionItem(*s, c) : Value::object(s);
                   },
                   {"Index"}),
         member<P>("CustomDocumentProperties", kGet | kMethod,
                   [](P& o, Call& c) -> Value {
                       auto p = std::make_shared<PropertiesObject>(o.host, o.docPtr());
                       return c.has(0) ? collectionItem(*p, c) : Value::object(p);
                   },
                   {"Index"}),
         member<P>("PageSetup", kGet, [](P& o, Call&) { return docObj<PPPageSetup>(o); }),
         member<P>("SlideShowSettings", kGet, [](P& o, Call&) { return docObj<SlideShowSettings>(o); }),
         member<P>("Saved", kGet | kPut,
                   [](P& o, Call& c) {
                       if (!c.isPut()) return Value::integer(o.doc().saved ? -1 : 0);
                       o.doc().saved = c.putBool();
                       return Value{};
                   }),
         member<P>("SaveAs", kMethod, [](P& o, Call& c) { o.host.saveDocument(o.doc(), c.strArg(0)); return Value{}; },
                   {"FileName"}),
         member<P>("Save", kMethod,
                   [](P& o, Call&) {
                       Document& d = o.doc();
                       o.host.saveDocument(d, d.path.empty() ? d.name : d.path);
                       return Value{};
                   }),
         member<P>("Close", kMethod, [](P& o, Call&) { o.host.closeDocument(o.docPtr()); return Value{}; })},
        "Name"};
    return ci;
}

std::vector<Value> Slides::items() {
    std::vector<Value> r;
    for (size_t k = 0; k < doc().surfaces.size(); ++k) r.push_back(slideValue(host, docPtr(), static_cast<int>(k)));
    return r;
}

const ClassInfo& Slides::info() const {
    using S = Slides;
    static const ClassInfo ci{
        "Slides",
        {member<S>("Count", kGet, [](S& o, Call&) { return Value::integer(static_cast<int32_t>(o.doc().surfaces.size())); }),
         member<S>("Item", kGet | kMethod,
                   [](S& o, Call& c) {
                       int k = c.intArg(0);
                       if (k < 1 || k > static_cast<int>(o.doc().surfaces.size())) failBadValue();
                       return slideValue(o.host, o.docPtr(), k - 1);
                   },
                   {"Index"}),
         member<S>("Add", kMethod,
                   [](S& o, Call& c) {
                       Document& d = o.doc();
                       int k = std::clamp(c.intArg(0, static_cast<int>(d.surfaces.size()) + 1), 1,
                                          static_cast<int>(d.surfaces.size()) + 1);
                       d.surfaces.insert(d.surfaces.begin() + (k - 1), Surface{"Slide" + std::to_string(d.nextId++), {}, {}, {}});
                       o.host.notify(d);
                       return slideValue(o.host, o.docPtr(), k - 1);
                   },
                   {"Index", "Layout"})},
        "Item",
        true};
    return ci;
}

const ClassInfo& Slide::info() const {
    using S = Slide;
    static const ClassInfo ci{
        "Slide",
        {member<S>("Name", kGet, [](S& o, Call&) { o.check(); return Value::str(o.doc().surfaces[static_cast<size_t>(o.index)].name); }),
         member<S>("SlideIndex", kGet, [](S& o, Call&) { o.check(); return Value::integer(o.index + 1); }),
         member<S>("Shapes", kGet | kMethod,
                   [](S& o, Call& c) -> Value {
                       o.check();
                       auto s = std::make_shared<ShapesObject>(o.host, o.docPtr(), o.index);
                       return c.has(0) ? shapeValue(o.host, o.docPtr(), itemOf(s->list(), c.arg(0))) : Value::object(s);
                   },
                   {"Index"}),
         member<S>("Delete", kMethod,
                   [](S& o, Call&) {
                       o.check();
                       Document& d = o.doc();
                       d.surfaces.erase(d.surfaces.begin() + o.index);
                       d.activeSurface = std::clamp(d.activeSurface, 0, std::max(0, static_cast<int>(d.surfaces.size()) - 1));
                       if (d.surfaces.empty()) d.activeSurface = 0;
                       o.host.notify(d);
                       return Value{};
                   })},
        "Name"};
    return ci;
}

// ---- Window, view, panes ----------------------------------------------------------------

int32_t toScreen(PPWindow& o, double p, bool y) {
    Document& d = o.doc();
    SlideLayout l = layoutOf(o.host, d);
    int ox = 0, oy = 0;
    o.host.env.clientOrigin(d, ox, oy);
    return (y ? oy + l.top() : ox + l.left()) + static_cast<int32_t>(std::lround(p * l.scale()));
}

const ClassInfo& PPWindow::info() const {
    using W = PPWindow;
    static const ClassInfo ci{
        "DocumentWindow",
        {member<W>("ViewType", kGet | kPut,
                   [](W& o, Call& c) {
                       if (!c.isPut()) return Value::integer(o.doc().view.type);
                       int t = c.putInt();
                       if (t < 1 || t > 12 || t == 8) failBadValue();
                       o.doc().view.type = t;
                       o.host.notify(o.doc());
                       return Value{};
                   }),
         member<W>("View", kGet, [](W& o, Call&) { return docObj<PPView>(o); }),
         member<W>("Panes", kGet | kMethod,
                   [](W& o, Call& c) -> Value {
                       auto p = std::make_shared<Panes>(o.host, o.docPtr());
                       return c.has(0) ? collectionItem(*p, c) : Value::object(p);
                   },
                   {"Index"}),
         member<W>("ActivePane", kGet,
                   [](W& o, Call&) {
                       Document& d = o.doc();
                       return Value::object(std::make_shared<Pane>(o.host, o.docPtr(), d.view.type == 9 ? d.view.activePane : 1));
                   }),
         member<W>("Presentation", kGet, [](W& o, Call&) { return docObj<Presentation>(o); }),
         member<W>("Activate", kMethod, [](W& o, Call&) { o.host.activate(o.docPtr()); return Value{}; }),
         member<W>("Caption", kGet, [](W& o, Call&) { return Value::str(o.doc().name); }),
         member<W>("PointsToScreenPixelsX", kMethod, [](W& o, Call& c) { return Value::integer(toScreen(o, c.doubleArg(0), false)); },
                   {"Points"}, 9),
         member<W>("PointsToScreenPixelsY", kMethod, [](W& o, Call& c) { return Value::integer(toScreen(o, c.doubleArg(0), true)); },
                   {"Points"}, 9)},
        "Caption"};
    return ci;
}

const ClassInfo& Panes::info() const {
    using P = Panes;
    static const ClassInfo ci{
        "Panes",
        {member<P>("Count", kGet, [](P& o, Call&) { return Value::integer(o.doc().view.type == 9 ? 3 : 1); }),
         member<P>("Item", kGet | kMethod,
                   [](P& o, Call& c) {
                       int k = c.intArg(0);
                       if (k < 1 || k > (o.doc().view.type == 9 ? 3 : 1)) failBadValue();
                       return Value::object(std::make_shared<Pane>(o.host, o.docPtr(), k));
                   },
                   {"Index"})},
        "Item"};
    return ci;
}

const ClassInfo& Pane::info() const {
    using P = Pane;
    static const ClassInfo ci{
        "Pane",
        {member<P>("ViewType", kGet,
                   [](P& o, Call&) {
                       Document& d = o.doc();
                       return Value::integer(d.view.type == 9 ? paneViewType(o.host, o.index) : d.view.type);
                   }),
         member<P>("Active", kGet,
                   [](P& o, Call&) {
                       Document& d = o.doc();
                       return Value::integer((d.view.type != 9 || d.view.activePane == o.index) ? -1 : 0);
                   }),
         member<P>("Activate", kMethod,
                   [](P& o, Call&) {
                       if (o.doc().view.type == 9) o.doc().view.activePane = o.index;
                       return Value{};
                   })},
        "ViewType"};
    return ci;
}

const ClassInfo& PPView::info() const {
    using V = PPView;
    static const ClassInfo ci{
        "View",
        {member<V>("Zoom", kGet | kPut,
                   [](V& o, Call& c) {
                       Document& d = o.doc();
                       if (!c.isPut()) return Value::integer(layoutOf(o.host, d).zoom);
                       int z = c.putInt();
                       if (z < 10 || z > 400) failBadValue();
                       d.view.zoom = z;
                       d.view.zoomToFit = false;
                       o.host.notify(d);
                       return Value{};
                   }),
         member<V>("ZoomToFit", kGet | kPut,
                   [](V& o, Call& c) {
                       Document& d = o.doc();
                       if (!c.isPut()) return Value::integer(d.view.zoomToFit ? -1 : 0);
                       d.view.zoomToFit = c.putBool();
                       if (!d.view.zoomToFit) d.view.zoom = layoutOf(o.host, d).zoom;
                       o.host.notify(d);
                       return Value{};
                   }),
         member<V>("Slide", kGet,
                   [](V& o, Call&) {
                       Document& d = o.doc();
                       if (d.surfaces.empty()) fail(hr::kFail, "View (unknown member) : Invalid request.");
                       return slideValue(o.host, o.docPtr(), d.activeSurface);
                   }),
         member<V>("GoToSlide", kMethod, [](V& o, Call& c) { goToSlide(o.host, o.doc(), c.intArg(0)); return Value{}; },
                   {"Index"}),
         member<V>("Type", kGet, [](V& o, Call&) { return Value::integer(o.doc().view.type); })},
        "Zoom"};
    return ci;
}

const ClassInfo& PPPageSetup::info() const {
    using P = PPPageSetup;
    static const ClassInfo ci{
        "PageSetup",
        {member<P>("SlideWidth", kGet, [](P& o, Call&) { return Value::real(o.doc().pageWidth, true); }),
         member<P>("SlideHeight", kGet, [](P& o, Call&) { return Value::real(o.doc().pageHeight, true); })},
        ""};
    return ci;
}

const ClassInfo& SlideShowSettings::info() const {
    using S = SlideShowSettings;
    static const ClassInfo ci{
        "SlideShowSettings",
        {member<S>("Run", kMethod, [](S& o, Call&) { o.host.env.startSlideShow(o.doc()); return Value{}; })},
        ""};
    return ci;
}

const ClassInfo& SlideShowWindows::info() const {
    using S = SlideShowWindows;
    static const ClassInfo ci{
        "SlideShowWindows",
        {member<S>("Count", kGet, [](S& o, Call&) { return Value::integer(o.host.env.slideShows()); })},
        "Count"};
    return ci;
}

}  // namespace

ObjectPtr makePowerPointApplication(Host& h) { return std::make_shared<PPApp>(h); }

}  // namespace scriv::hostsim
