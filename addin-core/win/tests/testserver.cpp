// The test add-in class on the shared server skeleton and class template. Its binding records
// each call in the host object's Count (method number) so that the tests see which method ran;
// Annotate calls back into the host by name and sets bCanUndoScratch; UndoScratchErase throws,
// which must not cross the method.
#include <initguid.h>

#include "testserver.h"

#include "addin_class.h"
#include "automation.h"
#include "com_server.h"

using namespace inkcore::com;

namespace {

void Mark(IDispatch* host, long method) {
    Auto h = Auto::Share(host);
    h.Put(L"Count", method);
}

struct TestBinding {
    static const IID* const kIid;
    static void Annotate(IDispatch* host, VARIANT_BOOL* bStart, VARIANT_BOOL* canUndo,
                         inkcore::WindowHandle& target) {
        Auto h = Auto::Share(host);
        if (*bStart) {
            if (auto n = h.Get(L"Count").Long()) h.Put(L"Count", *n + 1);
        }
        if (!*canUndo) *canUndo = VARIANT_TRUE;
        target = 0x1234;
    }
    static void UndoInk(IDispatch* host, bool confirm) { Mark(host, confirm ? 2 : 3); }
    static void ClearInk(IDispatch* host) { Mark(host, 4); }
    static void FinalizeInk(IDispatch* host) { Mark(host, 5); }
    static void RedoInk(IDispatch* host) { Mark(host, 7); }
    static void UndoScratchErase(IDispatch*, VARIANT_BOOL* canUndo) {
        *canUndo = VARIANT_FALSE;
        throw 1;  // a fault inside a method ends it quietly
    }
};
const IID* const TestBinding::kIid = &IID__TestMain;

using TestMain = AddinMain<_TestMain, TestBinding>;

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
