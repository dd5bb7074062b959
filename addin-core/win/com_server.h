// The in-process COM server skeleton shared by the three add-ins: one creatable class per
// library, its class factory, self-registration, DllCanUnloadNow, and IDispatch answered from
// the library's own embedded type library. An add-in describes its class in one
// AddinClassInfo and forwards its four exports to the functions below.
#pragma once

#include <windows.h>
#include <oaidl.h>
#include <cguid.h>

#include <new>

#include "com_ptr.h"

namespace inkcore::com {

struct AddinClassInfo {
    const CLSID* clsid;
    const IID* iid;            // the default dual interface
    const wchar_t* progId;     // "Inkvane.LexinkMain"
    const wchar_t* className;  // "LexinkMain"
    // Creates an instance and answers QueryInterface(riid) on it.
    HRESULT (*create)(REFIID riid, void** out);
};

namespace server {

// The library holding this code (found from an address inside it).
HMODULE Module();
// Full path of the library.
std::wstring ModulePath();

// Live objects and LockServer locks of the library.
void AddObject();
void ReleaseObject();

HRESULT GetClassObject(const AddinClassInfo& info, REFCLSID clsid, REFIID riid, void** out);
HRESULT CanUnloadNow();
// Writes the class, ProgID, interface and type-library keys; the type library is the library's
// own resource 1.
HRESULT Register(const AddinClassInfo& info);
HRESULT Unregister(const AddinClassInfo& info);

// The type information of iid from the library's own type library.
HRESULT LoadOwnTypeInfo(REFIID iid, ITypeInfo** out);

}  // namespace server

// Runs f and turns anything it throws into a quiet end: no exception crosses a COM method.
template <class F>
HRESULT NoThrow(F&& f) noexcept {
    try {
        f();
    } catch (...) {
    }
    return S_OK;
}

// IUnknown and IDispatch of an add-in class implementing the dual interface Iface; the vtable
// methods are reached through the type information's Invoke.
template <class Iface>
class AutomationObject : public Iface {
public:
    explicit AutomationObject(const IID& iid) : iid_(iid) { server::AddObject(); }
    virtual ~AutomationObject() { server::ReleaseObject(); }
    AutomationObject(const AutomationObject&) = delete;
    AutomationObject& operator=(const AutomationObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
            IsEqualIID(riid, iid_)) {
            *out = static_cast<Iface*>(this);
            this->AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG r = InterlockedDecrement(&refs_);
        if (r == 0) delete this;
        return static_cast<ULONG>(r);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        if (!n) return E_POINTER;
        *n = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (index != 0) return DISP_E_BADINDEX;
        HRESULT hr = EnsureTypeInfo();
        if (FAILED(hr)) return hr;
        typeInfo_->AddRef();
        *out = typeInfo_.Get();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT n, LCID,
                                            DISPID* ids) override {
        HRESULT hr = EnsureTypeInfo();
        if (FAILED(hr)) return hr;
        return typeInfo_->GetIDsOfNames(names, n, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* dp,
                                     VARIANT* result, EXCEPINFO* ei, UINT* argErr) override {
        if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
        HRESULT hr = EnsureTypeInfo();
        if (FAILED(hr)) return hr;
        return typeInfo_->Invoke(static_cast<Iface*>(this), id, flags, dp, result, ei, argErr);
    }

private:
    HRESULT EnsureTypeInfo() {
        if (typeInfo_) return S_OK;
        return server::LoadOwnTypeInfo(iid_, typeInfo_.Put());
    }
    const IID& iid_;
    LONG refs_ = 1;
    ComPtr<ITypeInfo> typeInfo_;
};

// Creates T (constructed with no arguments, holding one reference) and queries riid.
template <class T>
HRESULT CreateAddinObject(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    T* obj = new (std::nothrow) T();
    if (!obj) return E_OUTOFMEMORY;
    HRESULT hr = obj->QueryInterface(riid, out);
    obj->Release();
    return hr;
}

}  // namespace inkcore::com
