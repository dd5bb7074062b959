// A real IDispatch without type information, answering names, positional and named
// arguments, by-reference arguments, error HRESULTs and EXCEPINFO as a host object model does.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <map>
#include <string>

#include "untyped_dispatch.h"

namespace testdisp {

inline int g_live = 0;  // Calc objects alive

enum : DISPID {
    kCount = 1, kSub, kFormat, kTwice, kToggle, kFail, kFailLater, kBroken, kChild, kItem, kNothing, kName,
};

inline HRESULT STDMETHODCALLTYPE FillLater(EXCEPINFO* e) {
    e->wCode = 1004;
    e->bstrDescription = SysAllocString(L"filled in later");
    return S_OK;
}

class Calc : public testsupport::UntypedDispatch {
public:
    Calc() : UntypedDispatch(g_live) {}

    long count = 0;
    std::wstring name = L"AnnotateInk5";
    std::map<long, long> items;
    WORD lastFlags = 0;

    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT n, LCID, DISPID* ids) override {
        static const std::map<std::wstring, DISPID> members = {
            {L"Count", kCount},   {L"Sub", kSub},       {L"Format", kFormat},     {L"Twice", kTwice},
            {L"Toggle", kToggle}, {L"Fail", kFail},     {L"FailLater", kFailLater}, {L"Broken", kBroken},
            {L"Child", kChild},   {L"Item", kItem},     {L"Nothing", kNothing},   {L"Name", kName}};
        HRESULT hr = S_OK;
        auto it = members.find(names[0]);
        ids[0] = it == members.end() ? DISPID_UNKNOWN : it->second;
        if (it == members.end()) hr = DISP_E_UNKNOWNNAME;
        for (UINT i = 1; i < n; ++i) {  // parameter names of Format: Name 0, Value 1
            std::wstring p = names[i];
            ids[i] = p == L"Name" ? 0 : p == L"Value" ? 1 : DISPID_UNKNOWN;
            if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
        }
        return hr;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* dp,
                                     VARIANT* result, EXCEPINFO* ei, UINT* argErr) override {
        lastFlags = flags;
        auto arg = [&](UINT pos) -> VARIANT* {
            for (UINT i = 0; i < dp->cNamedArgs; ++i)
                if (dp->rgdispidNamedArgs[i] == static_cast<DISPID>(pos)) return &dp->rgvarg[i];
            UINT positional = dp->cArgs - dp->cNamedArgs;
            return pos < positional ? &dp->rgvarg[dp->cArgs - 1 - pos] : nullptr;
        };
        auto asLong = [&](UINT pos, long* out) -> HRESULT {
            VARIANT* v = arg(pos);
            if (!v) return DISP_E_PARAMNOTFOUND;
            VARIANT t;
            VariantInit(&t);
            if (FAILED(VariantChangeType(&t, v, 0, VT_I4))) {
                *argErr = dp->cArgs - 1 - pos;
                return DISP_E_TYPEMISMATCH;
            }
            *out = V_I4(&t);
            return S_OK;
        };
        auto putValue = [&]() -> VARIANT* {
            for (UINT i = 0; i < dp->cNamedArgs; ++i)
                if (dp->rgdispidNamedArgs[i] == DISPID_PROPERTYPUT) return &dp->rgvarg[i];
            return nullptr;
        };
        auto retLong = [&](long n) {
            if (result) {
                V_VT(result) = VT_I4;
                V_I4(result) = n;
            }
            return S_OK;
        };
        switch (id) {
            case kCount:
                if (flags & DISPATCH_PROPERTYPUT) {
                    VARIANT* v = putValue();
                    if (!v || V_VT(v) != VT_I4) return DISP_E_TYPEMISMATCH;
                    count = V_I4(v);
                    return S_OK;
                }
                return retLong(count);
            case kName:
                if (flags & DISPATCH_PROPERTYPUT) {
                    VARIANT* v = putValue();
                    if (!v || V_VT(v) != VT_BSTR) return DISP_E_TYPEMISMATCH;
                    name = V_BSTR(v);
                    return S_OK;
                }
                V_VT(result) = VT_BSTR;
                V_BSTR(result) = SysAllocString(name.c_str());
                return S_OK;
            case kSub: {
                if (dp->cArgs != 2) return DISP_E_BADPARAMCOUNT;
                long a, b;
                HRESULT hr = asLong(0, &a);
                if (SUCCEEDED(hr)) hr = asLong(1, &b);
                return FAILED(hr) ? hr : retLong(a - b);
            }
            case kFormat: {
                VARIANT* n = arg(0);
                VARIANT* v = arg(1);
                if (!n || !v || V_VT(n) != VT_BSTR) return DISP_E_PARAMNOTFOUND;
                VARIANT t;
                VariantInit(&t);
                VariantChangeType(&t, v, 0, VT_BSTR);
                std::wstring s = std::wstring(V_BSTR(n)) + L"=" + V_BSTR(&t);
                VariantClear(&t);
                V_VT(result) = VT_BSTR;
                V_BSTR(result) = SysAllocString(s.c_str());
                return S_OK;
            }
            case kTwice: {
                VARIANT* v = arg(0);
                if (!v || V_VT(v) != (VT_I4 | VT_BYREF)) return DISP_E_TYPEMISMATCH;
                *V_I4REF(v) *= 2;
                return S_OK;
            }
            case kToggle: {
                VARIANT* v = arg(0);
                if (!v || V_VT(v) != (VT_BOOL | VT_BYREF)) return DISP_E_TYPEMISMATCH;
                *V_BOOLREF(v) = *V_BOOLREF(v) ? VARIANT_FALSE : VARIANT_TRUE;
                return S_OK;
            }
            case kFail:
                ei->scode = 0x800A0005;
                ei->bstrSource = SysAllocString(L"Calc");
                ei->bstrDescription = SysAllocString(L"Invalid procedure call");
                return DISP_E_EXCEPTION;
            case kFailLater:
                ei->pfnDeferredFillIn = &FillLater;
                return DISP_E_EXCEPTION;
            case kBroken:
                return E_FAIL;
            case kChild: {
                Calc* c = new Calc;
                c->count = count + 100;
                V_VT(result) = VT_DISPATCH;
                V_DISPATCH(result) = c;
                return S_OK;
            }
            case kItem: {
                long index;
                HRESULT hr = asLong(0, &index);
                if (FAILED(hr)) return hr;
                if (flags & DISPATCH_PROPERTYPUT) {
                    VARIANT* v = putValue();
                    if (!v) return DISP_E_PARAMNOTFOUND;
                    items[index] = V_I4(v);
                    return S_OK;
                }
                auto it = items.find(index);
                if (it == items.end()) return DISP_E_BADINDEX;
                return retLong(it->second);
            }
            case kNothing:
                return S_OK;  // VT_EMPTY
        }
        return DISP_E_MEMBERNOTFOUND;
    }
};

}  // namespace testdisp
