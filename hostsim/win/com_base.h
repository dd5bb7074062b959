// IUnknown of the simulation's own COM objects (the host's and the stand-in add-in's).
#pragma once

#include <windows.h>
#include <objbase.h>

namespace scriv::hostsim {

// QueryInterface's answer: self with a new reference when it has the interface, else E_NOINTERFACE.
template <class I>
HRESULT answerInterface(I* self, bool has, void** out) {
    if (!has) {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    *out = self;
    self->AddRef();
    return S_OK;
}

// An object of interface I on the heap, created with one reference; the last Release deletes it.
template <class I>
class RefCounted : public I {
public:
    virtual ~RefCounted() = default;
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG r = InterlockedDecrement(&refs_);
        if (!r) delete this;
        return static_cast<ULONG>(r);
    }

private:
    LONG refs_ = 1;
};

// A class factory that lives as long as its module: references are not counted.
class ModuleFactory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        return answerInterface<IClassFactory>(this, riid == IID_IUnknown || riid == IID_IClassFactory, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

}  // namespace scriv::hostsim
