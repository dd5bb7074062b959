// IUnknown and the type-information half of IDispatch for test objects without type
// information; the derived class answers GetIDsOfNames and Invoke. `live` counts the objects
// alive.
#pragma once

#include <windows.h>
#include <oleauto.h>

namespace testsupport {

class UntypedDispatch : public IDispatch {
public:
    explicit UntypedDispatch(int& live) : live_(live) { ++live_; }
    virtual ~UntypedDispatch() { --live_; }
    UntypedDispatch(const UntypedDispatch&) = delete;
    UntypedDispatch& operator=(const UntypedDispatch&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG r = --refs_;
        if (r == 0) delete this;
        return r;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** t) override {
        *t = nullptr;
        return DISP_E_BADINDEX;
    }

private:
    int& live_;
    ULONG refs_ = 1;
};

}  // namespace testsupport
