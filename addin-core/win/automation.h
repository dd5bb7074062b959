// Late-bound automation: get, put and call a member of an IDispatch by name. Every failure
// (unknown name, a host error, an exception raised by the member, a missing object anywhere
// in a chain) comes back as a Result the caller tests; nothing throws. So "a failed host call
// is skipped" reads as:
//
//     if (auto n = doc.Obj(L"Shapes").Get(L"Count").Long()) count = *n;
//     long view = win.Obj(L"View").Get(L"Type").LongOr(kViewTypeUnread);
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "com_ptr.h"

namespace inkcore::com {

// One argument: a value (copied for the call) or a reference to the caller's own variable,
// which the member may change.
class Arg {
public:
    Arg(const Variant& v) : v_(v) {}
    Arg(int n) : v_(Variant::Long(n)) {}
    Arg(long n) : v_(Variant::Long(n)) {}
    Arg(double d) : v_(Variant::Double(d)) {}
    Arg(float f) : v_(Variant::Single(f)) {}
    Arg(bool b) : v_(Variant::Bool(b)) {}
    Arg(const char* s) : v_(Variant::String(s)) {}
    Arg(const std::string& s) : v_(Variant::String(s)) {}
    Arg(const wchar_t* s) : v_(Variant::WString(s)) {}
    Arg(IDispatch* d) : v_(Variant::Object(d)) {}

    static Arg RefBool(VARIANT_BOOL* p);
    static Arg RefLong(long* p);
    static Arg RefBstr(BSTR* p);
    static Arg RefVariant(VARIANT* p);
    static Arg RefObject(IDispatch** p);

    const VARIANT& Raw() const { return v_.Raw(); }

private:
    Arg() = default;
    Variant v_;
};

struct NamedArg {
    const wchar_t* name;
    Arg value;
};

class Auto;

struct Result {
    HRESULT hr = E_FAIL;
    Variant value;
    // DISP_E_EXCEPTION: what the member reported.
    SCODE scode = 0;
    WORD wcode = 0;
    std::wstring source;
    std::wstring description;
    UINT argErr = 0;  // DISP_E_TYPEMISMATCH, DISP_E_PARAMNOTFOUND: the argument concerned

    explicit operator bool() const { return SUCCEEDED(hr); }
    std::optional<long> Long() const;
    std::optional<double> Double() const;
    std::optional<float> Single() const;
    std::optional<bool> Bool() const;
    std::optional<std::string> String() const;
    Auto Object() const;

    // The value, or the caller's sentinel when the call failed or the value does not convert.
    long LongOr(long sentinel) const { return Long().value_or(sentinel); }
    std::string StringOr(const std::string& sentinel) const { return String().value_or(sentinel); }
};

class Auto {
public:
    Auto() = default;
    explicit Auto(DispatchPtr d) : d_(std::move(d)) {}
    static Auto Share(IDispatch* d) { return Auto(DispatchPtr::Share(d)); }

    explicit operator bool() const { return static_cast<bool>(d_); }
    IDispatch* Get() const { return d_.Get(); }

    // Invoke by name with flags (DISPATCH_METHOD, DISPATCH_PROPERTYGET, ...). Positional
    // arguments are given in their natural order. An empty Auto fails with E_POINTER.
    Result Invoke(WORD flags, const wchar_t* name, std::initializer_list<Arg> args = {},
                  std::initializer_list<NamedArg> named = {}) const;

    // A property or a value-returning method (as Visual Basic reads obj.Name(args)).
    Result Get(const wchar_t* name, std::initializer_list<Arg> args = {}) const;
    // Property put; args are the property's index arguments.
    Result Put(const wchar_t* name, const Arg& value, std::initializer_list<Arg> args = {}) const;
    // A method call.
    Result Call(const wchar_t* name, std::initializer_list<Arg> args = {},
                std::initializer_list<NamedArg> named = {}) const;
    // An object property or method result; empty when the call failed or gave no object.
    Auto Obj(const wchar_t* name, std::initializer_list<Arg> args = {}) const;

private:
    DispatchPtr d_;
};

}  // namespace inkcore::com
