// Excel's object model: Application, workbooks, sheets, cells and ranges, the window.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "excellayout.h"
#include "office_om.h"

namespace scriv::hostsim {

namespace {

ExcelLayout layoutOf(Host& h, Document& d) {
    int w, hgt;
    h.env.clientSize(d, w, hgt);
    return ExcelLayout::of(d, w, hgt);
}

// A layout of one sheet (for cells of a sheet that is not shown).
ExcelLayout sheetLayout(Host& h, Document& d, int sheet) {
    ExcelLayout l = layoutOf(h, d);
    l.sheet = &d.surfaces.at(static_cast<size_t>(sheet));
    return l;
}

[[noreturn]] void failNoWorkbook() { fail(hr::appError(91), "Object variable or With block variable not set"); }

struct ExcelApp : Object {
    explicit ExcelApp(Host& h) : Object(h.session), host(h) {}
    const ClassInfo& info() const override;
    Host& host;
};

struct Workbooks : Object {
    explicit Workbooks(Host& h) : Object(h.session), host(h) {}
    const ClassInfo& info() const override;
    std::vector<Value> items() override;
    Host& host;
};

struct Workbook : DocObject {
    using DocObject::DocObject;
    const ClassInfo& info() const override;
};

struct Sheets : DocObject {
    using DocObject::DocObject;
    const ClassInfo& info() const override;
    std::vector<Value> items() override;
};

struct Worksheet : DocObject {
    Worksheet(Host& h, std::shared_ptr<Document> d, int index) : DocObject(h, d), index(index) {}
    const ClassInfo& info() const override;
    Surface& sheet() const {
        Document& d = doc();
        if (index < 0 || index >= static_cast<int>(d.surfaces.size())) failDeleted();
        return d.surfaces[static_cast<size_t>(index)];
    }
    int index;
};

struct Cells : DocObject {
    Cells(Host& h, std::shared_ptr<Document> d, int sheet, int r0, int c0, int r1, int c1)
        : DocObject(h, d), sheet(sheet), r0(r0), c0(c0), r1(r1), c1(c1) {}
    const ClassInfo& info() const override;
    int sheet, r0, c0, r1, c1;
};

struct ExcelWindow : DocObject {
    using DocObject::DocObject;
    const ClassInfo& info() const override;
};

Value sheetValue(Host& h, const std::shared_ptr<Document>& d, int k) {
    return Value::object(std::make_shared<Worksheet>(h, d, k));
}

Value cellValue(Host& h, const std::shared_ptr<Document>& d, int sheet, int r0, int c0, int r1, int c1) {
    r0 = std::clamp(r0, 1, ExcelLayout::kMaxRow);
    r1 = std::clamp(r1, 1, ExcelLayout::kMaxRow);
    c0 = std::clamp(c0, 1, ExcelLayout::kMaxCol);
    c1 = std::clamp(c1, 1, ExcelLayout::kMaxCol);
    return Value::object(std::make_shared<Cells>(h, d, sheet, std::min(r0, r1), std::min(c0, c1),
                                                 std::max(r0, r1), std::max(c0, c1)));
}

// "B3" -> row 3, column 2.
bool parseA1(const std::string& a, int& r, int& c) {
    size_t k = 0;
    c = 0;
    while (k < a.size() && std::isalpha(static_cast<unsigned char>(a[k])))
        c = c * 26 + (std::toupper(static_cast<unsigned char>(a[k++])) - 'A' + 1);
    if (c == 0 || k == a.size()) return false;
    r = std::atoi(a.c_str() + k);
    return r > 0;
}

Value collectionItem(Object& coll, Call& c) {
    Call ic;
    ic.kind = kGet;
    ic.args = c.args;
    return coll.session().invokeByName(coll, "Item", ic);
}

// ---- Application ----------------------------------------------------------------------

Value appRect(Host& h, Call& c, int part) {
    double r[4];
    if (c.isPut()) return {};
    if (!h.env.appRect(r[0], r[1], r[2], r[3])) fail(hr::kFail, "Unspecified error");
    return Value::real(r[part]);
}

void selectCells(Host& h, Document& d, int r0, int c0, int r1, int c1) {
    d.cellRow = r0; d.cellCol = c0; d.cellRow2 = r1; d.cellCol2 = c1;
    d.selectedShapes.clear();
    h.notify(d);
}

const ClassInfo& ExcelApp::info() const {
    using A = ExcelApp;
    static const ClassInfo ci{
        "Application",
        {member<A>("Name", kGet, [](A& o, Call&) { return Value::str(o.host.session.appName); }),
         member<A>("Version", kGet, [](A& o, Call&) { return Value::str(o.host.session.versionText()); }),
         member<A>("Workbooks", kGet | kMethod,
                   [](A& o, Call& c) -> Value {
                       auto w = std::make_shared<Workbooks>(o.host);
                       return c.has(0) ? collectionItem(*w, c) : Value::object(w);
                   },
                   {"Index"}),
         member<A>("ActiveWorkbook", kGet,
                   [](A& o, Call&) {
                       if (!o.host.active) return Value::nothing();
                       return Value::object(std::make_shared<Workbook>(o.host, o.host.active));
                   }),
         member<A>("Sheets", kGet | kMethod,
                   [](A& o, Call& c) -> Value {
                       if (!o.host.active) failNoWorkbook();
                       auto s = std::make_shared<Sheets>(o.host, o.host.active);
                       return c.has(0) ? collectionItem(*s, c) : Value::object(s);
                   },
                   {"Index"}),
         member<A>("ActiveSheet", kGet,
                   [](A& o, Call&) {
                       if (!o.host.active) return Value::nothing();
                       return sheetValue(o.host, o.host.active, o.host.active->activeSurface);
                   }),
         member<A>("ActiveWindow", kGet,
                   [](A& o, Call&) {
                       if (!o.host.active) return Value::nothing();
                       return Value::object(std::make_shared<ExcelWindow>(o.host, o.host.active));
                   }),
         member<A>("ActiveCell", kGet,
                   [](A& o, Call&) {
                       auto d = o.host.requireActive();
                       return cellValue(o.host, d, d->activeSurface, d->cellRow, d->cellCol, d->cellRow, d->cellCol);
                   }),
         member<A>("Cells", kGet | kMethod,
                   [](A& o, Call& c) {
                       auto d = o.host.requireActive();
                       int r = c.intArg(0), col = c.intArg(1);
                       return cellValue(o.host, d, d->activeSurface, r, col, r, col);
                   },
                   {"RowIndex", "ColumnIndex"}),
         member<A>("ScreenUpdating", kGet | kPut,
                   [](A& o, Call& c) {
                       if (!c.isPut()) return Value::boolean(o.host.screenUpdating);
                       bool v = c.putBool(), was = o.host.screenUpdating;
                       o.host.screenUpdating = v;
                       if (v != was) o.host.env.screenUpdatingChanged(v);
                       return Value{};
                   }),
         member<A>("CommandBars", kGet | kMethod,
                   [](A& o, Call& c) -> Value {
                       auto b = std::make_shared<CommandBarsObject>(o.host);
                       return c.has(0) ? collectionItem(*b, c) : Value::object(b);
                   },
                   {"Index"}),
         member<A>("GoTo", kMethod,
                   [](A& o, Call& c) {
                       const Value& ref = c.arg(0);
                       auto* cells = ref.kind == Value::Kind::Object ? dynamic_cast<Cells*>(ref.obj.get()) : nullptr;
                       if (!cells) fail(hr::appError(1004), "Reference is not valid.");
                       Document& d = cells->doc();
                       d.activeSurface = cells->sheet;
                       if (c.boolArg(1, false)) {
                           d.view.scrollY = cells->r0 - 1;
                           d.view.scrollX = cells->c0 - 1;
                       }
                       selectCells(o.host, d, cells->r0, cells->c0, cells->r1, cells->c1);
                       return Value{};
                   },
                   {"Reference", "Scroll"}),
         member<A>("SendKeys", kMethod,
                   [](A& o, Call& c) {
                       std::string keys = c.strArg(0);
                       o.host.sentKeys.push_back(keys);
                       if (keys == "{ESC}" && o.host.active) {  // leave any drawing mode and shape selection
                           o.host.setTool(kToolSelect);
                           o.host.active->selectedShapes.clear();
                           o.host.notify(*o.host.active);
                       }
                       return Value{};
                   },
                   {"Keys", "Wait"}),
         member<A>("Left", kGet | kPut, [](A& o, Call& c) { return appRect(o.host, c, 0); }),
         member<A>("Top", kGet | kPut, [](A& o, Call& c) { return appRect(o.host, c, 1); }),
         member<A>("Width", kGet | kPut, [](A& o, Call& c) { return appRect(o.host, c, 2); }),
         member<A>("Height", kGet | kPut, [](A& o, Call& c) { return appRect(o.host, c, 3); }),
         member<A>("StartupPath", kGet, [](A& o, Call&) { return Value::str(o.host.startupPath); }),
         member<A>("AddIns", kGet | kMethod,
                   [](A& o, Call& c) -> Value {
                       auto a = std::make_shared<AddInsObject>(o.host);
                       return c.has(0) ? collectionItem(*a, c) : Value::object(a);
                   },
                   {"Index"}),
         member<A>("Visible", kGet | kPut,
                   [](A& o, Call& c) {
                       if (!c.isPut()) return Value::boolean(o.host.visible);
                       o.host.visible = c.putBool();
                       o.host.env.visibilityChanged(o.host.visible);
                       return Value{};
                   }),
         member<A>("Quit", kMethod, [](A& o, Call&) { o.host.env.quit(); return Value{}; })},
        "Name"};
    return ci;
}

// ---- Workbooks, workbook, sheets ---------------------------------------------------------

std::vector<Value> Workbooks::items() {
    std::vector<Value> r;
    for (auto& d : host.documents) r.push_back(Value::object(std::make_shared<Workbook>(host, d)));
    return r;
}

const ClassInfo& Workbooks::info() const {
    using W = Workbooks;
    static const ClassInfo ci{
        "Workbooks",
        {member<W>("Count", kGet, [](W& o, Call&) { return Value::integer(static_cast<int32_t>(o.host.documents.size())); }),
         member<W>("Item", kGet | kMethod,
                   [](W& o, Call& c) {
                       const Value& ix = c.arg(0);
                       if (!c.has(0)) failPlain(hr::kParamNotOptional);
                       auto& v = o.host.documents;
                       if (ix.kind == Value::Kind::String) {
                           for (auto& d : v)
                               if (iequals(d->name, ix.s)) return Value::object(std::make_shared<Workbook>(o.host, d));
                           fail(hr::appError(9), "Subscript out of range");
                       }
                       int32_t k;
                       if (!ix.toInt(k)) failPlain(hr::kTypeMismatch);
                       if (k < 1 || k > static_cast<int32_t>(v.size())) fail(hr::appError(9), "Subscript out of range");
                       return Value::object(std::make_shared<Workbook>(o.host, v[static_cast<size_t>(k - 1)]));
                   },
                   {"Index"}),
         member<W>("Add", kMethod, [](W& o, Call&) { return Value::object(std::make_shared<Workbook>(o.host, o.host.newDocument())); },
                   {"Template"}),
         member<W>("Open", kMethod,
                   [](W& o, Call& c) { return Value::object(std::make_shared<Workbook>(o.host, o.host.openDocument(c.strArg(0)))); },
                   {"Filename"})},
        "Item",
        true};
    return ci;
}

const ClassInfo& Workbook::info() const {
    using W = Workbook;
    static const ClassInfo ci{
        "Workbook",
        {member<W>("Name", kGet, [](W& o, Call&) { return Value::str(o.doc().name); }),
         member<W>("FullName", kGet, [](W& o, Call&) { return Value::str(o.doc().path.empty() ? o.doc().name : o.doc().path); }),
         member<W>("CustomDocumentProperties", kGet | kMethod,
                   [](W& o, Call& c) -> Value {
                       auto p = std::make_shared<PropertiesObject>(o.host, o.docPtr());
                       return c.has(0) ? collectionItem(*p, c) : Value::object(p);
                   },
                   {"Index"}),
         member<W>("Sheets", kGet | kMethod,
                   [](W& o, Call& c) -> Value {
                       auto s = std::make_shared<Sheets>(o.host, o.docPtr());
                       return c.has(0) ? collectionItem(*s, c) : Value::object(s);
                   },
                   {"Index"}),
         member<W>("Worksheets", kGet | kMethod,
                   [](W& o, Call& c) -> Value {
                       auto s = std::make_shared<Sheets>(o.host, o.docPtr());
                       return c.has(0) ? collectionItem(*s, c) : Value::object(s);
                   },
                   {"Index"}),
         member<W>("Activate", kMethod, [](W& o, Call&) { o.host.activate(o.docPtr()); return Value{}; }),
         member<W>("Saved", kGet | kPut,
                   [](W& o, Call& c) {
                       if (!c.isPut()) return Value::boolean(o.doc().saved);
                       o.doc().saved = c.putBool();
                       return Value{};
                   }),
         member<W>("SaveAs", kMethod, [](W& o, Call& c) { o.host.saveDocument(o.doc(), c.strArg(0)); return Value{}; },
                   {"Filename"}),
         member<W>("Save", kMethod,
                   [](W& o, Call&) {
                       Document& d = o.doc();
                       o.host.saveDocument(d, d.path.empty() ? d.name : d.path);
                       return Value{};
                   }),
         member<W>("Close", kMethod, [](W& o, Call&) { o.host.closeDocument(o.docPtr()); return Value{}; },
                   {"SaveChanges", "Filename"})},
        "Name"};
    return ci;
}

std::vector<Value> Sheets::items() {
    std::vector<Value> r;
    for (size_t k = 0; k < doc().surfaces.size(); ++k) r.push_back(sheetValue(host, docPtr(), static_cast<int>(k)));
    return r;
}

const ClassInfo& Sheets::info() const {
    using S = Sheets;
    static const ClassInfo ci{
        "Sheets",
        {member<S>("Count", kGet, [](S& o, Call&) { return Value::integer(static_cast<int32_t>(o.doc().surfaces.size())); }),
         member<S>("Item", kGet | kMethod,
                   [](S& o, Call& c) {
                       const Value& ix = c.arg(0);
                       if (!c.has(0)) failPlain(hr::kParamNotOptional);
                       auto& v = o.doc().surfaces;
                       if (ix.kind == Value::Kind::String) {
                           for (size_t k = 0; k < v.size(); ++k)
                               if (iequals(v[k].name, ix.s)) return sheetValue(o.host, o.docPtr(), static_cast<int>(k));
                           fail(hr::appError(9), "Subscript out of range");
                       }
                       int32_t k;
                       if (!ix.toInt(k)) failPlain(hr::kTypeMismatch);
                       if (k < 1 || k > static_cast<int32_t>(v.size())) fail(hr::appError(9), "Subscript out of range");
                       return sheetValue(o.host, o.docPtr(), k - 1);
                   },
                   {"Index"})},
        "Item",
        true};
    return ci;
}

const ClassInfo& Worksheet::info() const {
    using S = Worksheet;
    static const ClassInfo ci{
        "Worksheet",
        {member<S>("Name", kGet, [](S& o, Call&) { return Value::str(o.sheet().name); }),
         member<S>("Index", kGet, [](S& o, Call&) { o.sheet(); return Value::integer(o.index + 1); }),
         member<S>("Shapes", kGet | kMethod,
                   [](S& o, Call& c) -> Value {
                       o.sheet();
                       auto s = std::make_shared<ShapesObject>(o.host, o.docPtr(), o.index);
                       return c.has(0) ? shapeValue(o.host, o.docPtr(), itemOf(s->list(), c.arg(0))) : Value::object(s);
                   },
                   {"Index"}),
         member<S>("ProtectContents", kGet, [](S& o, Call&) { return Value::boolean(o.sheet().protectContents); }),
         member<S>("ProtectScenarios", kGet, [](S& o, Call&) { return Value::boolean(o.sheet().protectScenarios); }),
         member<S>("Activate", kMethod,
                   [](S& o, Call&) {
                       o.sheet();
                       o.doc().activeSurface = o.index;
                       o.doc().selectedShapes.clear();
                       o.host.notify(o.doc());
                       return Value{};
                   }),
         member<S>("Select", kMethod,
                   [](S& o, Call&) {
                       o.sheet();
                       o.doc().activeSurface = o.index;
                       o.host.notify(o.doc());
                       return Value{};
                   }),
         member<S>("Cells", kGet | kMethod,
                   [](S& o, Call& c) {
                       int r = c.intArg(0), col = c.intArg(1);
                       return cellValue(o.host, o.docPtr(), o.index, r, col, r, col);
                   },
                   {"RowIndex", "ColumnIndex"}),
         member<S>("Range", kGet | kMethod,
                   [](S& o, Call& c) {
                       int r[2], col[2];
                       for (size_t k = 0; k < 2; ++k) {
                           const Value& a = c.arg(k < 1 || c.has(1) ? k : 0);
                           if (a.kind == Value::Kind::String) {
                               if (!parseA1(a.s, r[k], col[k])) fail(hr::appError(1004), "Method 'Range' of object '_Worksheet' failed");
                           } else if (auto* x = a.kind == Value::Kind::Object ? dynamic_cast<Cells*>(a.obj.get()) : nullptr) {
                               r[k] = k ? x->r1 : x->r0;
                               col[k] = k ? x->c1 : x->c0;
                           } else {
                               failPlain(hr::kTypeMismatch);
                           }
                       }
                       return cellValue(o.host, o.docPtr(), o.index, r[0], col[0], r[1], col[1]);
                   },
                   {"Cell1", "Cell2"})},
        "Name"};
    return ci;
}

// ---- Ranges of cells ------------------------------------------------------------------

template <class F>
Value geom(Cells& o, F f) {
    Document& d = o.doc();
    ExcelLayout l = sheetLayout(o.host, d, o.sheet);
    return Value::real(f(l));
}

const ClassInfo& Cells::info() const {
    using R = Cells;
    static const ClassInfo ci{
        "Range",
        {member<R>("Row", kGet, [](R& o, Call&) { return Value::integer(o.r0); }),
         member<R>("Column", kGet, [](R& o, Call&) { return Value::integer(o.c0); }),
         member<R>("Left", kGet, [](R& o, Call&) { return geom(o, [&](ExcelLayout& l) { return l.colLeft(o.c0); }); }),
         member<R>("Top", kGet, [](R& o, Call&) { return geom(o, [&](ExcelLayout& l) { return l.rowTop(o.r0); }); }),
         member<R>("Width", kGet,
                   [](R& o, Call&) { return geom(o, [&](ExcelLayout& l) { return l.colLeft(o.c1 + 1) - l.colLeft(o.c0); }); }),
         member<R>("Height", kGet,
                   [](R& o, Call&) { return geom(o, [&](ExcelLayout& l) { return l.rowTop(o.r1 + 1) - l.rowTop(o.r0); }); }),
         member<R>("RowHeight", kGet | kPut,
                   [](R& o, Call& c) {
                       auto& sh = o.doc().surfaces.at(static_cast<size_t>(o.sheet));
                       if (!c.isPut()) return geom(o, [&](ExcelLayout& l) { return l.rowHeight(o.r0); });
                       double v = c.putDouble();
                       if (v < 0 || v > 409) failBadValue();
                       if (sh.rowHeights.size() < static_cast<size_t>(o.r1)) sh.rowHeights.resize(static_cast<size_t>(o.r1), 0);
                       for (int r = o.r0; r <= o.r1; ++r) sh.rowHeights[static_cast<size_t>(r - 1)] = v;
                       o.host.notify(o.doc());
                       return Value{};
                   }),
         member<R>("ColumnWidth", kGet | kPut,  // in points here (the host's character unit is not simulated)
                   [](R& o, Call& c) {
                       auto& sh = o.doc().surfaces.at(static_cast<size_t>(o.sheet));
                       if (!c.isPut()) return geom(o, [&](ExcelLayout& l) { return l.colWidth(o.c0); });
                       double v = c.putDouble();
                       if (v < 0 || v > 1500) failBadValue();
                       if (sh.colWidths.size() < static_cast<size_t>(o.c1)) sh.colWidths.resize(static_cast<size_t>(o.c1), 0);
                       for (int col = o.c0; col <= o.c1; ++col) sh.colWidths[static_cast<size_t>(col - 1)] = v;
                       o.host.notify(o.doc());
                       return Value{};
                   }),
         member<R>("Select", kMethod,
                   [](R& o, Call&) {
                       Document& d = o.doc();
                       if (d.activeSurface != o.sheet) fail(hr::appError(1004), "Select method of Range class failed");
                       selectCells(o.host, d, o.r0, o.c0, o.r1, o.c1);
                       return Value{};
                   }),
         member<R>("Activate", kMethod,
                   [](R& o, Call&) {
                       Document& d = o.doc();
                       d.activeSurface = o.sheet;
                       selectCells(o.host, d, o.r0, o.c0, o.r1, o.c1);
                       return Value{};
                   }),
         member<R>("Worksheet", kGet, [](R& o, Call&) { return sheetValue(o.host, o.docPtr(), o.sheet); })},
        "Row"};
    return ci;
}

// ---- Window ---------------------------------------------------------------------------

const ClassInfo& ExcelWindow::info() const {
    using W = ExcelWindow;
    static const ClassInfo ci{
        "Window",
        {member<W>("Zoom", kGet | kPut,
                   [](W& o, Call& c) {
                       if (!c.isPut()) return Value::integer(o.doc().view.zoom);
                       int z = c.putInt();
                       if (z < 10 || z > 400) fail(hr::appError(1004), "Unable to set the Zoom property of the Window class");
                       o.doc().view.zoom = z;
                       o.host.notify(o.doc());
                       return Value{};
                   }),
         member<W>("ScrollRow", kGet | kPut,
                   [](W& o, Call& c) {
                       if (!c.isPut()) return Value::integer(o.doc().view.scrollY + 1);
                       o.doc().view.scrollY = std::clamp(c.putInt(), 1, ExcelLayout::kMaxRow) - 1;
                       o.host.notify(o.doc());
                       return Value{};
                   }),
         member<W>("ScrollColumn", kGet | kPut,
                   [](W& o, Call& c) {
                       if (!c.isPut()) return Value::integer(o.doc().view.scrollX + 1);
                       o.doc().view.scrollX = std::clamp(c.putInt(), 1, ExcelLayout::kMaxCol) - 1;
                       o.host.notify(o.doc());
                       return Value{};
                   }),
         member<W>("Width", kGet,
                   [](W& o, Call&) {
                       int w, h;
                       o.host.env.clientSize(o.doc(), w, h);
                       return Value::real(w * 0.75);
                   }),
         member<W>("Height", kGet,
                   [](W& o, Call&) {
                       int w, h;
                       o.host.env.clientSize(o.doc(), w, h);
                       return Value::real(h * 0.75);
                   }),
         member<W>("PointsToScreenPixelsX", kMethod,
                   [](W& o, Call& c) {
                       ExcelLayout l = layoutOf(o.host, o.doc());
                       int ox = 0, oy = 0;
                       o.host.env.clientOrigin(o.doc(), ox, oy);
                       double cx, cy;
                       l.toClient(c.doubleArg(0), 0, cx, cy);
                       return Value::integer(ox + static_cast<int32_t>(std::lround(cx)));
                   },
                   {"Points"}, 9),
         member<W>("PointsToScreenPixelsY", kMethod,
                   [](W& o, Call& c) {
                       ExcelLayout l = layoutOf(o.host, o.doc());
                       int ox = 0, oy = 0;
                       o.host.env.clientOrigin(o.doc(), ox, oy);
                       double cx, cy;
                       l.toClient(0, c.doubleArg(0), cx, cy);
                       return Value::integer(oy + static_cast<int32_t>(std::lround(cy)));
                   },
                   {"Points"}, 9),
         member<W>("Activate", kMethod, [](W& o, Call&) { o.host.activate(o.docPtr()); return Value{}; }),
         member<W>("Caption", kGet, [](W& o, Call&) { return Value::str(o.doc().name); })},
        "Caption"};
    return ci;
}

}  // namespace

ObjectPtr makeExcelApplication(Host& h) { return std::make_shared<ExcelApp>(h); }

Value excelCellOf(Host& h, const std::shared_ptr<Document>& d, const ShapePtr& s, bool bottomRight) {
    ShapePtr top = topOf(s);
    int sheet = -1;
    for (size_t k = 0; k < d->surfaces.size(); ++k)
        for (auto& x : d->surfaces[k].shapes)
            if (x == top) sheet = static_cast<int>(k);
    if (sheet < 0) failDeleted();
    ExcelLayout l = sheetLayout(h, *d, sheet);
    s->updateBounds();
    double x = bottomRight ? s->left + s->width : s->left, y = bottomRight ? s->top + s->height : s->top;
    int r = l.rowAt(std::max(0.0, y)), c = l.colAt(std::max(0.0, x));
    return cellValue(h, d, sheet, r, c, r, c);
}

void excelLeftClick(Host& h, Document& d, double cx, double cy) {
    ExcelLayout l = layoutOf(h, d);
    double x, y;
    l.fromClient(cx, cy, x, y);
    int r = l.rowAt(std::max(0.0, y)), c = l.colAt(std::max(0.0, x));
    selectCells(h, d, r, c, r, c);
}

bool excelLineDrag(Host& h, Document& d, double x0, double y0, double x1, double y1) {
    ExcelLayout l = layoutOf(h, d);
    double px0, py0, px1, py1;
    l.fromClient(x0, y0, px0, py0);
    l.fromClient(x1, y1, px1, py1);
    d.pushUndo("Insert Line");
    auto s = d.newShape(kShapeLine, "Line");
    s->vertices = {{px0, py0}, {px1, py1}};
    s->updateBounds();
    d.surface().shapes.push_back(s);
    h.notify(d);
    return true;
}

}  // namespace scriv::hostsim
