// A stand-in add-in class for the host's macro tests: it records, through the host object it
// is given, what a macro passed it, and runs Annotate until the caller's stop flag says stop.
#include <windows.h>
#include <oleauto.h>

#include <initguid.h>

#include <string>

#include "com_base.h"

using scriv::hostsim::answerInterface;
using scriv::hostsim::ModuleFactory;
using scriv::hostsim::RefCounted;

// {5C0B4E61-8F7A-4C22-9E3D-2A6B1F0C9D47}
DEFINE_GUID(CLSID_FakeAddin, 0x5c0b4e61, 0x8f7a, 0x4c22, 0x9e, 0x3d, 0x2a, 0x6b, 0x1f, 0x0c, 0x9d, 0x47);

namespace {

LONG g_objects = 0;

HRESULT callByName(IDispatch* d, const wchar_t* name, WORD flags, VARIANT* args, UINT n, VARIANT* out,
                   DISPID* named = nullptr, UINT nNamed = 0) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id;
    HRESULT hr = d->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    DISPPARAMS dp{args, named, n, nNamed};
    return d->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &dp, out, nullptr, nullptr);
}

IDispatch* getObj(IDispatch* d, const wchar_t* name) {
    VARIANT r;
    VariantInit(&r);
    if (FAILED(callByName(d, name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, nullptr, 0, &r)) || V_VT(&r) != VT_DISPATCH)
        return nullptr;
    return V_DISPATCH(&r);
}

// Writes "text" into the custom property `name` of the active document.
void note(IDispatch* app, const wchar_t* name, const std::wstring& text) {
    IDispatch* doc = getObj(app, L"ActiveDocument");
    if (!doc) return;
    IDispatch* props = getObj(doc, L"CustomDocumentProperties");
    if (props) {
        VARIANT a[4];
        for (auto& v : a) VariantInit(&v);
        V_VT(&a[3]) = VT_BSTR; V_BSTR(&a[3]) = SysAllocString(name);
        V_VT(&a[2]) = VT_BOOL; V_BOOL(&a[2]) = VARIANT_FALSE;
        V_VT(&a[1]) = VT_BSTR; V_BSTR(&a[1]) = SysAllocString(text.c_str());
        V_VT(&a[0]) = VT_I4; V_I4(&a[0]) = 4;
        VARIANT r;
        VariantInit(&r);
        callByName(props, L"Add", DISPATCH_METHOD, a, 4, &r);
        VariantClear(&r);
        for (auto& v : a) VariantClear(&v);
        props->Release();
    }
    doc->Release();
}

const wchar_t* const kMethods[] = {L"Annotate", L"UndoInk", L"UndoInkQuick", L"ClearInk",
                                   L"FinalizeInk", L"RedoInk", L"UndoScratchErase"};

class Addin final : public RefCounted<IDispatch> {
public:
    Addin() { InterlockedIncrement(&g_objects); }
    ~Addin() override { InterlockedDecrement(&g_objects); }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        return answerInterface<IDispatch>(this, riid == IID_IUnknown || riid == IID_IDispatch, out);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override { *n = 0; return S_OK; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
        for (DISPID k = 0; k < 7; ++k)
            if (!lstrcmpiW(names[0], kMethods[k])) { ids[0] = 0x60030000 + k; return S_OK; }
        ids[0] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* dp, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        int k = id - 0x60030000;
        if (k < 0 || k > 6) return DISP_E_MEMBERNOTFOUND;
        UINT n = dp->cArgs;
        if (n < 2 || V_VT(&dp->rgvarg[n - 1]) != (VT_BYREF | VT_DISPATCH)) return DISP_E_TYPEMISMATCH;
        IDispatch* app = *V_DISPATCHREF(&dp->rgvarg[n - 1]);
        if (k == 0) {  // Annotate(host, bStart, bCanUndoScratch)
            if (n != 3 || V_VT(&dp->rgvarg[1]) != (VT_BYREF | VT_BOOL) || V_VT(&dp->rgvarg[0]) != (VT_BYREF | VT_BOOL))
                return DISP_E_TYPEMISMATCH;
            VARIANT_BOOL* bStart = V_BOOLREF(&dp->rgvarg[1]);
            VARIANT_BOOL* canUndo = V_BOOLREF(&dp->rgvarg[0]);
            std::wstring seen = std::wstring(L"start=") + (*bStart ? L"1" : L"0") + L";undo=" + (*canUndo ? L"1" : L"0");
            if (!*canUndo) *canUndo = VARIANT_TRUE;
            note(app, L"FakeAnnotateStarted", seen);
            int turns = 0;
            DWORD end = GetTickCount() + 20000;
            while (*bStart && static_cast<LONG>(end - GetTickCount()) > 0) {
                MSG m;
                while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                    TranslateMessage(&m);
                    DispatchMessageW(&m);
                }
                Sleep(5);
                ++turns;
            }
            note(app, L"FakeAnnotateEnded", std::wstring(L"stopped=") + (*bStart ? L"0" : L"1") +
                                                 (turns > 1 ? L";looped" : L""));
            return S_OK;
        }
        if (k == 1) {  // UndoInk: a refusal box
            MessageBoxA(GetFocus(), "Action not available. No more ink to remove.", "Korvel Scrivlet", MB_OK);
            note(app, L"FakeUndoInk", L"answered");
            return S_OK;
        }
        if (k == 6) {  // UndoScratchErase(host, bCanUndoScratch)
            note(app, L"FakeUndoScratchErase",
                 V_VT(&dp->rgvarg[0]) == (VT_BYREF | VT_BOOL) && *V_BOOLREF(&dp->rgvarg[0]) ? L"flag=1" : L"flag=0");
            return S_OK;
        }
        // The others take the host and Redo_String_Not_Used by reference.
        note(app, (std::wstring(L"Fake") + kMethods[k]).c_str(),
             V_VT(&dp->rgvarg[0]) == (VT_BYREF | VT_BSTR) ? L"bstr" : L"other");
        return S_OK;
    }
};

class Factory final : public ModuleFactory {
public:
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
        if (outer) return CLASS_E_NOAGGREGATION;
        Addin* a = new Addin();
        HRESULT hr = a->QueryInterface(riid, out);
        a->Release();
        return hr;
    }
};

Factory g_factory;

}  // namespace

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) {
    if (clsid != CLSID_FakeAddin) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, out);
}

extern "C" HRESULT WINAPI DllCanUnloadNow() { return g_objects == 0 ? S_OK : S_FALSE; }
