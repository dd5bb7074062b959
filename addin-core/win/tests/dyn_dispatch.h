// An IDispatch whose members are handlers added at run time, for building small object models
// in tests (shapes, collections, properties) that answer late-bound calls by name.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "untyped_dispatch.h"

namespace dyn {

inline int g_live = 0;

struct Call {
    WORD flags;
    DISPPARAMS* dp;
    const std::vector<std::wstring>* params;
    // Argument by position, found among the named ones first.
    VARIANT* Arg(UINT pos) const {
        for (UINT i = 0; i < dp->cNamedArgs; ++i)
            if (dp->rgdispidNamedArgs[i] == static_cast<DISPID>(pos)) return &dp->rgvarg[i];
        UINT positional = dp->cArgs - dp->cNamedArgs;
        return pos < positional ? &dp->rgvarg[dp->cArgs - 1 - pos] : nullptr;
    }
    VARIANT* PutValue() const {
        for (UINT i = 0; i < dp->cNamedArgs; ++i)
            if (dp->rgdispidNamedArgs[i] == DISPID_PROPERTYPUT) return &dp->rgvarg[i];
        return nullptr;
    }
    bool IsPut() const { return (flags & DISPATCH_PROPERTYPUT) != 0; }
    VARTYPE Type(UINT pos) const {
        VARIANT* v = Arg(pos);
        return v ? V_VT(v) : static_cast<VARTYPE>(VT_EMPTY);
    }
    std::wstring Text(UINT pos) const {
        VARIANT* v = Arg(pos);
        VARIANT t;
        VariantInit(&t);
        if (!v || FAILED(VariantChangeType(&t, v, 0, VT_BSTR))) return L"";
        std::wstring s(V_BSTR(&t));
        VariantClear(&t);
        return s;
    }
    double Number(const VARIANT* v) const {
        VARIANT t;
        VariantInit(&t);
        if (!v || FAILED(VariantChangeType(&t, const_cast<VARIANT*>(v), 0, VT_R8))) return -12345;
        return V_R8(&t);
    }
};

using Handler = std::function<HRESULT(const Call&, VARIANT* result)>;

class Dyn : public testsupport::UntypedDispatch {
public:
    Dyn() : UntypedDispatch(g_live) {}

    // params: the member's parameter names, for named arguments.
    Dyn* On(const std::wstring& name, Handler h, std::vector<std::wstring> params = {}) {
        DISPID id = static_cast<DISPID>(members_.size() + 1);
        ids_[name] = id;
        members_.push_back({std::move(h), std::move(params)});
        return this;
    }

    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT n, LCID, DISPID* ids) override {
        auto it = ids_.find(names[0]);
        if (it == ids_.end()) {
            for (UINT i = 0; i < n; ++i) ids[i] = DISPID_UNKNOWN;
            return DISP_E_UNKNOWNNAME;
        }
        ids[0] = it->second;
        HRESULT hr = S_OK;
        const auto& params = members_[static_cast<size_t>(it->second - 1)].params;
        for (UINT i = 1; i < n; ++i) {
            ids[i] = DISPID_UNKNOWN;
            for (size_t p = 0; p < params.size(); ++p)
                if (params[p] == names[i]) ids[i] = static_cast<DISPID>(p);
            if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
        }
        return hr;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* dp, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        if (id < 1 || static_cast<size_t>(id) > members_.size()) return DISP_E_MEMBERNOTFOUND;
        const Member& m = members_[static_cast<size_t>(id - 1)];
        VARIANT scratch;
        VariantInit(&scratch);
        HRESULT hr = m.handler(Call{flags, dp, &m.params}, result ? result : &scratch);
        VariantClear(&scratch);
        return hr;
    }

private:
    struct Member {
        Handler handler;
        std::vector<std::wstring> params;
    };
    std::map<std::wstring, DISPID> ids_;
    std::vector<Member> members_;
};

inline HRESULT RetLong(VARIANT* r, long n) {
    V_VT(r) = VT_I4;
    V_I4(r) = n;
    return S_OK;
}
inline HRESULT RetText(VARIANT* r, const std::wstring& s) {
    V_VT(r) = VT_BSTR;
    V_BSTR(r) = SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
    return S_OK;
}
// Takes over the object's reference.
inline HRESULT RetObject(VARIANT* r, IDispatch* d) {
    V_VT(r) = VT_DISPATCH;
    V_DISPATCH(r) = d;
    return S_OK;
}

}  // namespace dyn
