// The test add-in class on the shared server skeleton. Annotate calls back into the host object
// by name (Count + 1) and sets bCanUndoScratch; UndoInk appends to the string it is given, so
// that the tests see by-reference arguments change in the caller.
#include <initguid.h>

#include "testserver.h"

#include "automation.h"
#include "com_server.h"

using namespace inkcore::com;

namespace {

class TestMain : public AutomationObject<_TestMain> {
public:
    TestMain() : AutomationObject(IID__TestMain) {}

    HRESULT STDMETHODCALLTYPE Annotate(IDispatch** host, VARIANT_BOOL* bStart,
                                       VARIANT_BOOL* bCanUndoScratch) override {
        return NoThrow([&] {
            if (!host || !bStart || !bCanUndoScratch) return;
            Auto h = Auto::Share(*host);
            if (*bStart) {
                if (auto n = h.Get(L"Count").Long()) h.Put(L"Count", *n + 1);
            }
            if (!*bCanUndoScratch) *bCanUndoScratch = VARIANT_TRUE;
        });
    }
    HRESULT STDMETHODCALLTYPE UndoInk(IDispatch**, BSTR* redo) override {
        return NoThrow([&] {
            if (!redo) return;
            std::wstring s = Bstr::Attach(*redo).Wide() + L"+";
            *redo = SysAllocString(s.c_str());
        });
    }
    HRESULT STDMETHODCALLTYPE UndoScratchErase(IDispatch**, VARIANT_BOOL* flag) override {
        return NoThrow([&] {
            if (flag) *flag = VARIANT_FALSE;
            throw 1;  // a fault inside a method ends it quietly
        });
    }
};

const AddinClassInfo kTestClass{&CLSID_TestMain, &IID__TestMain, L"Inkcore.TestMain", L"TestMain",
                                &CreateAddinObject<TestMain>};

}  // namespace

extern "C" {
HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) {
    return server::GetClassObject(kTestClass, clsid, riid, out);
}
HRESULT WINAPI DllCanUnloadNow() { return server::CanUnloadNow(); }
HRESULT WINAPI DllRegisterServer() { return server::Register(kTestClass); }
HRESULT WINAPI DllUnregisterServer() { return server::Unregister(kTestClass); }
}
