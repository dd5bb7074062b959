// RAII holders for COM pointers, BSTRs and VARIANTs.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <optional>
#include <string>
#include <utility>

namespace inkcore::com {

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    // Takes over a reference the caller already owns.
    static ComPtr Attach(T* p) {
        ComPtr c;
        c.p_ = p;
        return c;
    }
    // Adds a reference of its own.
    static ComPtr Share(T* p) {
        if (p) p->AddRef();
        return Attach(p);
    }
    ComPtr(const ComPtr& o) : p_(o.p_) {
        if (p_) p_->AddRef();
    }
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ComPtr& operator=(ComPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~ComPtr() { Reset(); }

    void Reset() {
        if (p_) std::exchange(p_, nullptr)->Release();
    }
    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For out-parameters: releases what is held and returns the slot.
    T** Put() {
        Reset();
        return &p_;
    }
    T* Detach() { return std::exchange(p_, nullptr); }

private:
    T* p_ = nullptr;
};

using DispatchPtr = ComPtr<IDispatch>;

class Bstr {
public:
    Bstr() = default;
    explicit Bstr(const wchar_t* s) : b_(s ? SysAllocString(s) : nullptr) {}
    explicit Bstr(const std::wstring& s)
        : b_(SysAllocStringLen(s.data(), static_cast<UINT>(s.size()))) {}
    Bstr(const Bstr& o) : b_(o.b_ ? SysAllocStringLen(o.b_, SysStringLen(o.b_)) : nullptr) {}
    Bstr(Bstr&& o) noexcept : b_(std::exchange(o.b_, nullptr)) {}
    Bstr& operator=(Bstr o) noexcept {
        std::swap(b_, o.b_);
        return *this;
    }
    ~Bstr() { SysFreeString(b_); }
    static Bstr Attach(BSTR b) {
        Bstr s;
        s.b_ = b;
        return s;
    }
    BSTR Get() const { return b_; }
    BSTR* Put() {
        SysFreeString(std::exchange(b_, nullptr));
        return &b_;
    }
    BSTR Detach() { return std::exchange(b_, nullptr); }
    std::wstring Wide() const { return b_ ? std::wstring(b_, SysStringLen(b_)) : std::wstring(); }

private:
    BSTR b_ = nullptr;
};

// Single-byte text of the system's code page, as the add-ins' core keeps names and lists.
std::string Narrow(const wchar_t* s, size_t n);
std::wstring Widen(const std::string& s);

class Variant {
public:
    Variant() { VariantInit(&v_); }
    Variant(const Variant& o) : Variant() { VariantCopy(&v_, const_cast<VARIANT*>(&o.v_)); }
    Variant(Variant&& o) noexcept : v_(o.v_) { VariantInit(&o.v_); }
    Variant& operator=(Variant o) noexcept {
        std::swap(v_, o.v_);
        return *this;
    }
    ~Variant() { VariantClear(&v_); }

    // Constructors of the common kinds.
    static Variant Long(long n);
    static Variant Double(double d);
    static Variant Single(float f);
    static Variant Bool(bool b);
    static Variant String(const std::string& s);
    static Variant WString(const std::wstring& s);
    static Variant Object(IDispatch* d);  // adds a reference
    static Variant Missing();             // an omitted optional argument
    // Takes over the contents of v (v is left empty).
    static Variant Take(VARIANT& v);

    VARTYPE Type() const { return V_VT(&v_); }
    bool IsEmpty() const { return V_VT(&v_) == VT_EMPTY; }
    const VARIANT& Raw() const { return v_; }
    VARIANT* Put() {
        VariantClear(&v_);
        return &v_;
    }

    // Conversions as the host's own automation does them (VariantChangeType); nullopt when the
    // value does not convert.
    std::optional<long> ToLong() const;
    std::optional<double> ToDouble() const;
    std::optional<float> ToSingle() const;
    std::optional<bool> ToBool() const;
    std::optional<std::string> ToString() const;
    std::optional<std::wstring> ToWString() const;
    DispatchPtr ToObject() const;  // null unless the value is an object

private:
    VARIANT v_;
};

}  // namespace inkcore::com
