#include "com_server.h"

#include <cwchar>
#include <string>

namespace inkcore::com::server {

namespace {

LONG g_objects = 0;
LONG g_locks = 0;

const wchar_t* const kStdOleProxy = L"{00020424-0000-0000-C000-000000000046}";

std::wstring GuidText(REFGUID g) {
    wchar_t buf[40] = {};
    StringFromGUID2(g, buf, 40);
    return buf;
}

LONG SetKeyValue(HKEY root, const std::wstring& path, const wchar_t* name, const std::wstring& value) {
    HKEY key;
    LONG rc = RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS) return rc;
    rc = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return rc;
}

// Deletes a key with all its subkeys (RegDeleteTree is not on every system the hosts run on).
LONG DeleteTree(HKEY root, const std::wstring& path) {
    HKEY key;
    LONG rc = RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | KEY_WRITE, &key);
    if (rc == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (rc != ERROR_SUCCESS) return rc;
    for (;;) {
        wchar_t name[256];
        DWORD len = 256;
        if (RegEnumKeyExW(key, 0, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        if (DeleteTree(key, name) != ERROR_SUCCESS) break;
    }
    RegCloseKey(key);
    return RegDeleteKeyW(root, path.c_str());
}

HRESULT FromWin32(LONG rc) { return rc == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(rc); }

HRESULT LoadOwnTypeLib(ITypeLib** out) {
    return LoadTypeLibEx(ModulePath().c_str(), REGKIND_NONE, out);
}

class ClassFactory : public IClassFactory {
public:
    explicit ClassFactory(const AddinClassInfo& info) : info_(info) { AddObject(); }
    virtual ~ClassFactory() { ReleaseObject(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *out = static_cast<IClassFactory*>(this);
            AddRef();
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
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        try {
            return info_.create(riid, out);
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock) {
            InterlockedIncrement(&g_locks);
        } else {
            InterlockedDecrement(&g_locks);
        }
        return S_OK;
    }

private:
    const AddinClassInfo& info_;
    LONG refs_ = 1;
};

}  // namespace

HMODULE Module() {
    HMODULE m = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&g_objects), &m);
    return m;
}

std::wstring ModulePath() {
    wchar_t path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameW(Module(), path, MAX_PATH);
    return std::wstring(path, n);
}

void AddObject() { InterlockedIncrement(&g_objects); }
void ReleaseObject() { InterlockedDecrement(&g_objects); }

HRESULT GetClassObject(const AddinClassInfo& info, REFCLSID clsid, REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualCLSID(clsid, *info.clsid)) return CLASS_E_CLASSNOTAVAILABLE;
    ClassFactory* f = new (std::nothrow) ClassFactory(info);
    if (!f) return E_OUTOFMEMORY;
    HRESULT hr = f->QueryInterface(riid, out);
    f->Release();
    return hr;
}

HRESULT CanUnloadNow() { return (g_objects == 0 && g_locks == 0) ? S_OK : S_FALSE; }

HRESULT Register(const AddinClassInfo& info) {
    ComPtr<ITypeLib> lib;
    HRESULT hr = LoadOwnTypeLib(lib.Put());
    if (FAILED(hr)) return hr;
    const std::wstring path = ModulePath();
    // The type library key and, for the dual interface, its Interface key.
    hr = RegisterTypeLib(lib.Get(), const_cast<LPOLESTR>(path.c_str()), nullptr);
    if (FAILED(hr)) return hr;

    TLIBATTR* attr = nullptr;
    hr = lib->GetLibAttr(&attr);
    if (FAILED(hr)) return hr;
    const std::wstring libid = GuidText(attr->guid);
    wchar_t version[16];
    swprintf(version, 16, L"%u.%u", attr->wMajorVerNum, attr->wMinorVerNum);
    lib->ReleaseTLibAttr(attr);

    const std::wstring clsid = GuidText(*info.clsid);
    const std::wstring iid = GuidText(*info.iid);
    const std::wstring cls = L"CLSID\\" + clsid;
    const std::wstring itf = L"Interface\\" + iid;
    LONG rc = ERROR_SUCCESS;
    auto set = [&](const std::wstring& key, const wchar_t* name, const std::wstring& value) {
        if (rc == ERROR_SUCCESS) rc = SetKeyValue(HKEY_CLASSES_ROOT, key, name, value);
    };
    set(cls, nullptr, info.progId);
    set(cls + L"\\InprocServer32", nullptr, path);
    set(cls + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
    set(cls + L"\\ProgID", nullptr, info.progId);
    set(cls + L"\\VERSION", nullptr, version);
    set(cls + L"\\TypeLib", nullptr, libid);
    set(cls + L"\\Programmable", nullptr, L"");
    set(info.progId, nullptr, info.progId);
    set(std::wstring(info.progId) + L"\\CLSID", nullptr, clsid);
    set(itf, nullptr, std::wstring(L"_") + info.className);
    set(itf + L"\\ProxyStubClsid", nullptr, kStdOleProxy);
    set(itf + L"\\ProxyStubClsid32", nullptr, kStdOleProxy);
    set(itf + L"\\TypeLib", nullptr, libid);
    set(itf + L"\\TypeLib", L"Version", version);
    return FromWin32(rc);
}

HRESULT Unregister(const AddinClassInfo& info) {
    HRESULT result = S_OK;
    ComPtr<ITypeLib> lib;
    if (SUCCEEDED(LoadOwnTypeLib(lib.Put()))) {
        TLIBATTR* attr = nullptr;
        if (SUCCEEDED(lib->GetLibAttr(&attr))) {
            TLIBATTR a = *attr;
            lib->ReleaseTLibAttr(attr);
            HRESULT hr = UnRegisterTypeLib(a.guid, a.wMajorVerNum, a.wMinorVerNum, a.lcid, a.syskind);
            if (FAILED(hr) && hr != TYPE_E_REGISTRYACCESS) result = hr;
        }
    }
    for (const std::wstring& key : {L"CLSID\\" + GuidText(*info.clsid), std::wstring(info.progId),
                                    L"Interface\\" + GuidText(*info.iid)}) {
        LONG rc = DeleteTree(HKEY_CLASSES_ROOT, key);
        if (rc != ERROR_SUCCESS && SUCCEEDED(result)) result = FromWin32(rc);
    }
    return result;
}

HRESULT LoadOwnTypeInfo(REFIID iid, ITypeInfo** out) {
    *out = nullptr;
    ComPtr<ITypeLib> lib;
    HRESULT hr = LoadOwnTypeLib(lib.Put());
    if (FAILED(hr)) return hr;
    return lib->GetTypeInfoOfGuid(iid, out);
}

}  // namespace inkcore::com::server
