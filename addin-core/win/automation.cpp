#include "automation.h"

#include <vector>

namespace inkcore::com {

// --- text

std::string Narrow(const wchar_t* s, size_t n) {
    if (n == 0) return std::string();
    int len = WideCharToMultiByte(CP_ACP, 0, s, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(len > 0 ? len : 0), '\0');
    if (len > 0) WideCharToMultiByte(CP_ACP, 0, s, static_cast<int>(n), out.data(), len, nullptr, nullptr);
    return out;
}

std::wstring Widen(const std::string& s) {
    if (s.empty()) return std::wstring();
    int len = MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(len > 0 ? len : 0), L'\0');
    if (len > 0) MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), out.data(), len);
    return out;
}

// --- Variant

Variant Variant::Long(long n) {
    Variant v;
    V_VT(&v.v_) = VT_I4;
    V_I4(&v.v_) = n;
    return v;
}
Variant Variant::Double(double d) {
    Variant v;
    V_VT(&v.v_) = VT_R8;
    V_R8(&v.v_) = d;
    return v;
}
Variant Variant::Single(float f) {
    Variant v;
    V_VT(&v.v_) = VT_R4;
    V_R4(&v.v_) = f;
    return v;
}
Variant Variant::Bool(bool b) {
    Variant v;
    V_VT(&v.v_) = VT_BOOL;
    V_BOOL(&v.v_) = b ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}
Variant Variant::String(const std::string& s) { return WString(Widen(s)); }
Variant Variant::WString(const std::wstring& s) {
    Variant v;
    BSTR b = SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
    if (b) {
        V_VT(&v.v_) = VT_BSTR;
        V_BSTR(&v.v_) = b;
    }
    return v;
}
Variant Variant::Object(IDispatch* d) {
    Variant v;
    V_VT(&v.v_) = VT_DISPATCH;
    V_DISPATCH(&v.v_) = d;
    if (d) d->AddRef();
    return v;
}
Variant Variant::Missing() {
    Variant v;
    V_VT(&v.v_) = VT_ERROR;
    V_ERROR(&v.v_) = DISP_E_PARAMNOTFOUND;
    return v;
}
Variant Variant::Take(VARIANT& src) {
    Variant v;
    v.v_ = src;
    VariantInit(&src);
    return v;
}

namespace {

// The type library's language: conversions of numbers and texts do not depend on the user's.
constexpr LCID kConvertLcid = 0x0409;

bool ChangeTo(const VARIANT& in, VARTYPE vt, VARIANT& out) {
    VariantInit(&out);
    return SUCCEEDED(VariantChangeTypeEx(&out, const_cast<VARIANT*>(&in), kConvertLcid, 0, vt));
}

}  // namespace

std::optional<long> Variant::ToLong() const {
    VARIANT t;
    if (!ChangeTo(v_, VT_I4, t)) return std::nullopt;
    return V_I4(&t);
}
std::optional<double> Variant::ToDouble() const {
    VARIANT t;
    if (!ChangeTo(v_, VT_R8, t)) return std::nullopt;
    return V_R8(&t);
}
std::optional<float> Variant::ToSingle() const {
    VARIANT t;
    if (!ChangeTo(v_, VT_R4, t)) return std::nullopt;
    return V_R4(&t);
}
std::optional<bool> Variant::ToBool() const {
    VARIANT t;
    if (!ChangeTo(v_, VT_BOOL, t)) return std::nullopt;
    return V_BOOL(&t) != VARIANT_FALSE;
}
std::optional<std::wstring> Variant::ToWString() const {
    VARIANT t;
    if (!ChangeTo(v_, VT_BSTR, t)) return std::nullopt;
    Bstr b = Bstr::Attach(V_BSTR(&t));
    return b.Wide();
}
std::optional<std::string> Variant::ToString() const {
    auto w = ToWString();
    if (!w) return std::nullopt;
    return Narrow(w->data(), w->size());
}
DispatchPtr Variant::ToObject() const {
    VARTYPE vt = V_VT(&v_);
    if (vt == VT_DISPATCH) return DispatchPtr::Share(V_DISPATCH(&v_));
    if (vt == (VT_DISPATCH | VT_BYREF) && V_DISPATCHREF(&v_)) return DispatchPtr::Share(*V_DISPATCHREF(&v_));
    if (vt == VT_UNKNOWN && V_UNKNOWN(&v_)) {
        DispatchPtr d;
        V_UNKNOWN(&v_)->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(d.Put()));
        return d;
    }
    if (vt == (VT_VARIANT | VT_BYREF) && V_VARIANTREF(&v_)) {
        Variant inner;
        VariantCopy(inner.Put(), V_VARIANTREF(&v_));
        return inner.ToObject();
    }
    return DispatchPtr();
}

// --- Arg

Arg Arg::RefBool(VARIANT_BOOL* p) {
    Arg a;
    VARIANT* v = a.v_.Put();
    V_VT(v) = VT_BOOL | VT_BYREF;
    V_BOOLREF(v) = p;
    return a;
}
Arg Arg::RefLong(long* p) {
    Arg a;
    VARIANT* v = a.v_.Put();
    V_VT(v) = VT_I4 | VT_BYREF;
    V_I4REF(v) = reinterpret_cast<LONG*>(p);
    return a;
}
Arg Arg::RefBstr(BSTR* p) {
    Arg a;
    VARIANT* v = a.v_.Put();
    V_VT(v) = VT_BSTR | VT_BYREF;
    V_BSTRREF(v) = p;
    return a;
}
Arg Arg::RefVariant(VARIANT* p) {
    Arg a;
    VARIANT* v = a.v_.Put();
    V_VT(v) = VT_VARIANT | VT_BYREF;
    V_VARIANTREF(v) = p;
    return a;
}

Arg Arg::RefObject(IDispatch** p) {
    Arg a;
    VARIANT* v = a.v_.Put();
    V_VT(v) = VT_DISPATCH | VT_BYREF;
    V_DISPATCHREF(v) = p;
    return a;
}

// --- Result

std::optional<long> Result::Long() const { return *this ? value.ToLong() : std::nullopt; }
std::optional<double> Result::Double() const { return *this ? value.ToDouble() : std::nullopt; }
std::optional<float> Result::Single() const { return *this ? value.ToSingle() : std::nullopt; }
std::optional<bool> Result::Bool() const { return *this ? value.ToBool() : std::nullopt; }
std::optional<std::string> Result::String() const {
    return *this ? value.ToString() : std::nullopt;
}
Auto Result::Object() const { return *this ? Auto(value.ToObject()) : Auto(); }

// --- Auto

Result Auto::Invoke(WORD flags, const wchar_t* name, std::initializer_list<Arg> args,
                    std::initializer_list<NamedArg> named) const {
    Result r;
    if (!d_) {
        r.hr = E_POINTER;
        return r;
    }
    const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;

    std::vector<LPOLESTR> names;
    names.reserve(1 + named.size());
    names.push_back(const_cast<LPOLESTR>(name));
    for (const auto& n : named) names.push_back(const_cast<LPOLESTR>(n.name));
    std::vector<DISPID> ids(names.size(), DISPID_UNKNOWN);
    r.hr = d_->GetIDsOfNames(IID_NULL, names.data(), static_cast<UINT>(names.size()),
                             LOCALE_USER_DEFAULT, ids.data());
    if (FAILED(r.hr)) return r;

    // rgvarg holds the named arguments first (matching rgdispidNamedArgs), then the positional
    // ones from the last to the first. A property put passes its value as the named argument
    // DISPID_PROPERTYPUT; Put() gives it as the last positional argument.
    std::vector<VARIANT> vargs;
    std::vector<DISPID> namedIds;
    vargs.reserve(args.size() + named.size());
    const Arg* begin = args.begin();
    size_t positional = args.size();
    if (put && positional > 0) {
        vargs.push_back(begin[positional - 1].Raw());
        namedIds.push_back(DISPID_PROPERTYPUT);
        --positional;
    }
    size_t k = 1;
    for (const auto& n : named) {
        vargs.push_back(n.value.Raw());
        namedIds.push_back(ids[k++]);
    }
    for (size_t i = positional; i-- > 0;) vargs.push_back(begin[i].Raw());

    DISPPARAMS dp{};
    dp.rgvarg = vargs.empty() ? nullptr : vargs.data();
    dp.cArgs = static_cast<UINT>(vargs.size());
    dp.rgdispidNamedArgs = namedIds.empty() ? nullptr : namedIds.data();
    dp.cNamedArgs = static_cast<UINT>(namedIds.size());

    EXCEPINFO ei{};
    r.hr = d_->Invoke(ids[0], IID_NULL, LOCALE_USER_DEFAULT, flags, &dp,
                      put ? nullptr : r.value.Put(), &ei, &r.argErr);
    if (r.hr == DISP_E_EXCEPTION) {
        if (ei.pfnDeferredFillIn) ei.pfnDeferredFillIn(&ei);
        r.scode = ei.scode;
        r.wcode = ei.wCode;
        r.source = Bstr::Attach(ei.bstrSource).Wide();
        r.description = Bstr::Attach(ei.bstrDescription).Wide();
        SysFreeString(ei.bstrHelpFile);
    }
    if (FAILED(r.hr)) r.value = Variant();
    return r;
}

Result Auto::Get(const wchar_t* name, std::initializer_list<Arg> args) const {
    return Invoke(DISPATCH_PROPERTYGET | DISPATCH_METHOD, name, args);
}

Result Auto::Put(const wchar_t* name, const Arg& value, std::initializer_list<Arg> args) const {
    // The value goes last among the arguments, where Invoke takes it as DISPID_PROPERTYPUT.
    switch (args.size()) {
        case 0:
            return Invoke(DISPATCH_PROPERTYPUT, name, {value});
        case 1:
            return Invoke(DISPATCH_PROPERTYPUT, name, {args.begin()[0], value});
        case 2:
            return Invoke(DISPATCH_PROPERTYPUT, name, {args.begin()[0], args.begin()[1], value});
        default: {
            Result r;
            r.hr = DISP_E_BADPARAMCOUNT;
            return r;
        }
    }
}

Result Auto::Call(const wchar_t* name, std::initializer_list<Arg> args,
                  std::initializer_list<NamedArg> named) const {
    return Invoke(DISPATCH_METHOD | DISPATCH_PROPERTYGET, name, args, named);
}

Auto Auto::Obj(const wchar_t* name, std::initializer_list<Arg> args) const {
    return Get(name, args).Object();
}

}  // namespace inkcore::com
