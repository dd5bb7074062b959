#include "auto_shapes.h"

namespace inkcore::com {

namespace {

constexpr long kMsoTrue = -1;
constexpr long kMsoFalse = 0;

std::optional<double> ElementAsDouble(SAFEARRAY* sa, VARTYPE vt, LONG* indices) {
    VARIANT v;
    VariantInit(&v);
    switch (vt) {
        case VT_R4: {
            float f;
            if (FAILED(SafeArrayGetElement(sa, indices, &f))) return std::nullopt;
            return f;
        }
        case VT_R8: {
            double d;
            if (FAILED(SafeArrayGetElement(sa, indices, &d))) return std::nullopt;
            return d;
        }
        case VT_I4: {
            LONG n;
            if (FAILED(SafeArrayGetElement(sa, indices, &n))) return std::nullopt;
            return n;
        }
        case VT_VARIANT: {
            if (FAILED(SafeArrayGetElement(sa, indices, &v))) return std::nullopt;
            Variant owned = Variant::Take(v);
            auto d = owned.ToDouble();
            return d;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

Variant PointsArray(const PointList& points) {
    Variant out;
    if (points.empty()) return out;
    SAFEARRAYBOUND b[2];
    b[0].lLbound = 1;  // rows: the points
    b[0].cElements = static_cast<ULONG>(points.size());
    b[1].lLbound = 1;  // columns: x, y
    b[1].cElements = 2;
    SAFEARRAY* sa = SafeArrayCreate(VT_R4, 2, b);
    if (!sa) return out;
    for (size_t i = 0; i < points.size(); ++i) {
        // Indices in the order of the dimensions: (row, column).
        LONG ix[2] = {static_cast<LONG>(i + 1), 1};
        float x = points[i].x, y = points[i].y;
        SafeArrayPutElement(sa, ix, &x);
        ix[1] = 2;
        SafeArrayPutElement(sa, ix, &y);
    }
    VARIANT* v = out.Put();
    V_VT(v) = VT_ARRAY | VT_R4;
    V_ARRAY(v) = sa;
    return out;
}

Variant StringArray(const std::vector<std::string>& items) {
    Variant out;
    SAFEARRAYBOUND b{static_cast<ULONG>(items.size()), 1};
    SAFEARRAY* sa = SafeArrayCreate(VT_VARIANT, 1, &b);
    if (!sa) return out;
    for (size_t i = 0; i < items.size(); ++i) {
        LONG ix = static_cast<LONG>(i + 1);
        Variant s = Variant::String(items[i]);
        SafeArrayPutElement(sa, &ix, const_cast<VARIANT*>(&s.Raw()));
    }
    VARIANT* v = out.Put();
    V_VT(v) = VT_ARRAY | VT_VARIANT;
    V_ARRAY(v) = sa;
    return out;
}

std::optional<PointList> ReadPointsArray(const Variant& value) {
    const VARIANT& raw = value.Raw();
    if (!(V_VT(&raw) & VT_ARRAY)) return std::nullopt;
    SAFEARRAY* sa = (V_VT(&raw) & VT_BYREF) ? *V_ARRAYREF(&raw) : V_ARRAY(&raw);
    if (!sa) return std::nullopt;
    VARTYPE vt = V_VT(&raw) & VT_TYPEMASK;
    UINT dims = SafeArrayGetDim(sa);
    PointList out;
    if (dims == 2) {
        LONG r0, r1, c0, c1;
        if (FAILED(SafeArrayGetLBound(sa, 1, &r0)) || FAILED(SafeArrayGetUBound(sa, 1, &r1)) ||
            FAILED(SafeArrayGetLBound(sa, 2, &c0)) || FAILED(SafeArrayGetUBound(sa, 2, &c1)) || c1 - c0 < 1)
            return std::nullopt;
        for (LONG r = r0; r <= r1; ++r) {
            LONG ix[2] = {r, c0};
            auto x = ElementAsDouble(sa, vt, ix);
            ix[1] = c0 + 1;
            auto y = ElementAsDouble(sa, vt, ix);
            if (!x || !y) return std::nullopt;
            out.push_back({static_cast<float>(*x), static_cast<float>(*y)});
        }
        return out;
    }
    if (dims == 1) {  // one point: (x, y)
        LONG l, u;
        if (FAILED(SafeArrayGetLBound(sa, 1, &l)) || FAILED(SafeArrayGetUBound(sa, 1, &u)) || u - l < 1)
            return std::nullopt;
        LONG ix = l;
        auto x = ElementAsDouble(sa, vt, &ix);
        ix = l + 1;
        auto y = ElementAsDouble(sa, vt, &ix);
        if (!x || !y) return std::nullopt;
        out.push_back({static_cast<float>(*x), static_cast<float>(*y)});
        return out;
    }
    return std::nullopt;
}

// --- AutoShape

std::optional<std::string> AutoShape::Name() { return obj_.Get(L"Name").String(); }
bool AutoShape::SetName(const std::string& name) { return static_cast<bool>(obj_.Put(L"Name", name)); }
std::optional<long> AutoShape::Type() { return obj_.Get(L"Type").Long(); }
std::optional<bool> AutoShape::Visible() {
    auto v = obj_.Get(L"Visible").Long();
    if (!v) return std::nullopt;
    return *v != kMsoFalse;
}
bool AutoShape::SetVisible(bool visible) {
    return static_cast<bool>(obj_.Put(L"Visible", visible ? kMsoTrue : kMsoFalse));
}
std::optional<long> AutoShape::GroupItemCount() { return obj_.Obj(L"GroupItems").Get(L"Count").Long(); }
ShapePtr AutoShape::GroupItem(long index) {
    Auto item = obj_.Obj(L"GroupItems").Obj(L"Item", {index});
    if (!item) return nullptr;
    return std::make_unique<AutoShape>(std::move(item), vertices_);
}

std::optional<PointList> AutoShape::Vertices() {
    if (vertices_ == VertexSource::Vertices) {
        Result r = obj_.Get(L"Vertices");
        if (!r) return std::nullopt;
        return ReadPointsArray(r.value);
    }
    Auto nodes = obj_.Obj(L"Nodes");
    auto n = nodes.Get(L"Count").Long();
    if (!n) return std::nullopt;
    PointList out;
    for (long k = 1; k <= *n; ++k) {
        Result r = nodes.Obj(L"Item", {k}).Get(L"Points");
        if (!r) return std::nullopt;
        auto p = ReadPointsArray(r.value);
        if (!p || p->empty()) return std::nullopt;
        out.push_back(p->front());
    }
    return out;
}

bool AutoShape::SetLine(LineProp prop, double value) {
    Auto line = obj_.Obj(L"Line");
    switch (prop) {
        case LineProp::ForeColorRGB:
            return static_cast<bool>(line.Obj(L"ForeColor").Put(L"RGB", static_cast<long>(value)));
        case LineProp::Weight:
            return static_cast<bool>(line.Put(L"Weight", static_cast<float>(value)));
        case LineProp::Transparency:
            return static_cast<bool>(line.Put(L"Transparency", static_cast<float>(value)));
        case LineProp::BeginArrowheadStyle:
            return static_cast<bool>(line.Put(L"BeginArrowheadStyle", static_cast<long>(value)));
        case LineProp::BeginArrowheadLength:
            return static_cast<bool>(line.Put(L"BeginArrowheadLength", static_cast<long>(value)));
        case LineProp::BeginArrowheadWidth:
            return static_cast<bool>(line.Put(L"BeginArrowheadWidth", static_cast<long>(value)));
        case LineProp::EndArrowheadLength:
            return static_cast<bool>(line.Put(L"EndArrowheadLength", static_cast<long>(value)));
        case LineProp::EndArrowheadStyle:
            return static_cast<bool>(line.Put(L"EndArrowheadStyle", static_cast<long>(value)));
        case LineProp::EndArrowheadWidth:
            return static_cast<bool>(line.Put(L"EndArrowheadWidth", static_cast<long>(value)));
    }
    return false;
}

bool AutoShape::Delete() { return static_cast<bool>(obj_.Call(L"Delete")); }

// --- AutoShapes

ShapePtr AutoShapes::Wrap(Auto shape) const {
    if (!shape) return nullptr;
    return std::make_unique<AutoShape>(std::move(shape), vertices_);
}
std::optional<long> AutoShapes::Count() { return obj_.Get(L"Count").Long(); }
ShapePtr AutoShapes::Item(long index) { return Wrap(obj_.Obj(L"Item", {index})); }
ShapePtr AutoShapes::ItemByName(const std::string& name) { return Wrap(obj_.Obj(L"Item", {name})); }
ShapePtr AutoShapes::AddPolyline(const PointList& points) {
    Variant arr = PointsArray(points);
    if (arr.IsEmpty()) return nullptr;
    return Wrap(obj_.Call(L"AddPolyline", {}, {{L"SafeArrayOfPoints", arr}}).Object());
}
ShapePtr AutoShapes::Group(const std::vector<std::string>& names) {
    if (names.empty()) return nullptr;
    Variant arr = StringArray(names);
    return Wrap(obj_.Obj(L"Range", {arr}).Call(L"Group").Object());
}

// --- AutoProperties

std::optional<long> AutoProperties::Count() { return obj_.Get(L"Count").Long(); }
std::optional<std::string> AutoProperties::NameAt(long index) {
    return obj_.Obj(L"Item", {index}).Get(L"Name").String();
}
std::optional<std::string> AutoProperties::Value(const std::string& name) {
    return obj_.Obj(L"Item", {name}).Get(L"Value").String();
}
bool AutoProperties::SetValue(const std::string& name, const std::string& value) {
    return static_cast<bool>(obj_.Obj(L"Item", {name}).Put(L"Value", value));
}
bool AutoProperties::AddString(const std::string& name) {
    constexpr long kPropertyTypeString = 4;
    return static_cast<bool>(obj_.Call(L"Add", {}, {{L"Name", name}, {L"LinkToContent", false},
                                                     {L"Type", kPropertyTypeString}, {L"Value", ""}}));
}

}  // namespace inkcore::com
