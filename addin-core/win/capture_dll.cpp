#include "capture_dll.h"

namespace inkcore {

namespace {
int g_anchor;

template <class Fn>
Fn Export(HMODULE m, const char* name) {
    // Through void*: FARPROC and the export's own type are unrelated function types.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(m, name)));
}
}  // namespace

std::wstring OwnModuleFolder() {
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&g_anchor), &self);
    wchar_t path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameW(self, path, MAX_PATH);
    std::wstring p(path, n);
    size_t slash = p.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : p.substr(0, slash + 1);
}

CaptureDll::CaptureDll(std::wstring fileName, std::wstring folder)
    : fileName_(std::move(fileName)), folder_(std::move(folder)) {}

bool CaptureDll::Bind() {
    if (set_ && poll_ && data_ && done_) return true;
    if (!module_) {
        std::wstring folder = folder_.empty() ? OwnModuleFolder() : folder_;
        if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
        const std::wstring path = folder + fileName_;
        // Its own dependencies (the hook libraries) are looked for beside it.
        module_ = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (!module_) return false;
    }
    set_ = Export<SetFn>(module_, "SetInkCapture");
    poll_ = Export<PollFn>(module_, "PollInkStatus");
    data_ = Export<DataFn>(module_, "GetInkData");
    done_ = Export<DoneFn>(module_, "InkProcessed");
    return set_ && poll_ && data_ && done_;
}

int CaptureDll::SetInkCapture(WindowHandle window, int command) {
    if (!Bind()) return 0;
    return set_(reinterpret_cast<HWND>(window), command);
}

int CaptureDll::PollInkStatus(WindowHandle window) {
    if (!Bind()) return kStatusNotCapturing;
    return poll_(reinterpret_cast<HWND>(window));
}

const void* CaptureDll::GetInkData(WindowHandle window) {
    if (!Bind()) return nullptr;
    return data_(reinterpret_cast<HWND>(window));
}

int CaptureDll::InkProcessed(WindowHandle window) {
    if (!Bind()) return 0;
    return done_(reinterpret_cast<HWND>(window));
}

}  // namespace inkcore
