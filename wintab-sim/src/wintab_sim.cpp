// Wintab32.dll, the simulated tablet: the Wintab entry points by their ordinals, and control
// entry points for tests that script the pen and read back the calls. All state lives in a shared
// data section, so a test may script packets for a context another process opened.
#include <windows.h>

#include <cstring>

#include "packet_layout.h"
#include "wintab_sim_defs.h"

namespace ws = scriv::wintabsim;

namespace {

constexpr int kContexts = 8;
constexpr int kQueue = 128;
constexpr int kEvents = 512;
constexpr LONG kDefaultExtX = 20000, kDefaultExtY = 15000;
constexpr uint32_t kHandleBase = 0x5C700000;  // HCTX: kHandleBase + 16 * (open count) + slot

struct ContextSlot {
    uint32_t inUse, handle, pid, window, enabled, order, delivered;
    ws::LogContextA lc;
    ws::SimPacket last;  // the packet delivered before, for relative fields
};

struct QueuedPacket {
    uint32_t inUse, context, serial, size;
    uint8_t bytes[ws::kMaxPacketBytes];
};

struct Shared {
    LONG lock;
    LONG configured;
    LONG extX, extY;
    LONG failOpens;  // so many coming WTOpenA calls fail
    uint32_t serial, order;
    ContextSlot contexts[kContexts];
    QueuedPacket queue[kQueue];
    uint32_t queueNext;
    LONG eventCount;
    ws::SimEvent events[kEvents];
};

Shared g_shared __attribute__((section(".shared"), shared)) = {};

// The shared data's lock; one taken by a process that died is broken after a second.
class Lock {
public:
    Lock() {
        for (int spins = 0; InterlockedCompareExchange(&g_shared.lock, 1, 0) != 0; ++spins) {
            if (spins > 1000) break;
            Sleep(1);
        }
    }
    ~Lock() { InterlockedExchange(&g_shared.lock, 0); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
};

void Configure() {
    if (g_shared.configured) return;
    g_shared.configured = 1;
    g_shared.extX = kDefaultExtX;
    g_shared.extY = kDefaultExtY;
}

void Record(ws::SimCall call, uint32_t context, uint32_t window, uint32_t arg, uint32_t result) {
    const LONG i = g_shared.eventCount;
    if (i >= kEvents) return;
    g_shared.events[i] = {call, context, window, arg, result, GetCurrentProcessId()};
    g_shared.eventCount = i + 1;
}

inline uint32_t H32(const void* h) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h)); }

// The open context of a handle; a closed context's handle is never handed out again.
ContextSlot* Slot(HANDLE ctx) {
    const uint32_t h = H32(ctx);
    if (h < kHandleBase) return nullptr;
    ContextSlot& s = g_shared.contexts[(h - kHandleBase) % 16 % kContexts];
    return s.inUse && s.handle == h ? &s : nullptr;
}

uint32_t HandleOf(const ContextSlot& s) { return s.handle; }

ws::LogContextA DefaultContext(bool system) {
    ws::LogContextA lc{};
    std::strcpy(lc.lcName, system ? "Scrivlet tablet system" : "Scrivlet tablet digitizing");
    lc.lcOptions = system ? ws::kCxoSystem : 0;
    lc.lcMsgBase = ws::kWtDefBase;
    lc.lcPktRate = 100;
    lc.lcPktData = ws::kPkContext | ws::kPkStatus | ws::kPkTime | ws::kPkChanged | ws::kPkSerialNumber |
                   ws::kPkCursor | ws::kPkButtons | ws::kPkX | ws::kPkY | ws::kPkNormalPressure;
    lc.lcMoveMask = lc.lcPktData;
    lc.lcBtnDnMask = lc.lcBtnUpMask = 0xFFFFFFFFu;
    lc.lcInExtX = lc.lcOutExtX = g_shared.extX;
    lc.lcInExtY = lc.lcOutExtY = g_shared.extY;
    lc.lcSensX = lc.lcSensY = lc.lcSensZ = 0x10000;
    lc.lcSysMode = 0;
    lc.lcSysExtX = GetSystemMetrics(SM_CXSCREEN);
    lc.lcSysExtY = GetSystemMetrics(SM_CYSCREEN);
    lc.lcSysSensX = lc.lcSysSensY = 0x10000;
    return lc;
}

template <typename T>
UINT Answer(LPVOID out, const T& value) {
    if (out) std::memcpy(out, &value, sizeof value);
    return sizeof value;
}

UINT AnswerString(LPVOID out, const char* s) {
    const UINT n = static_cast<UINT>(std::strlen(s) + 1);
    if (out) std::memcpy(out, s, n);
    return n;
}

struct Axis {
    LONG min, max;
    UINT units;
    DWORD resolution;
};

// Queues the packet for `slot` and posts its message when the context asks for messages.
uint32_t Deliver(ContextSlot& slot, const ws::SimPacket& p) {
    const uint32_t serial = ++g_shared.serial;
    const uint32_t handle = HandleOf(slot);
    QueuedPacket& q = g_shared.queue[g_shared.queueNext++ % kQueue];
    q.inUse = 1;
    q.context = handle;
    q.serial = serial;
    q.size = static_cast<uint32_t>(
        ws::FormatPacket(slot.lc, handle, serial, p, slot.delivered ? &slot.last : nullptr, q.bytes));
    slot.last = p;
    slot.delivered = 1;
    const bool messages = slot.lc.lcOptions & ws::kCxoMessages;
    Record(messages ? ws::SimCall::Posted : ws::SimCall::Queued, handle, slot.window, serial, 0);
    if (messages)
        PostMessageA(reinterpret_cast<HWND>(static_cast<uintptr_t>(slot.window)), slot.lc.lcMsgBase,
                     serial, static_cast<LPARAM>(handle));
    return serial;
}

}  // namespace

extern "C" {

// ---- Wintab ----

UINT WINAPI SimWTInfoA(UINT category, UINT index, LPVOID out) {
    Lock lock;
    Configure();
    switch (category) {
        case 0: return sizeof(ws::LogContextA);  // the largest answer
        case ws::kWtiInterface:
            switch (index) {
                case ws::kIfcWintabId: return AnswerString(out, "Scrivlet tablet simulator");
                case ws::kIfcSpecVersion: return Answer(out, static_cast<WORD>(0x0104));
                case ws::kIfcImplVersion: return Answer(out, static_cast<WORD>(0x0100));
                case ws::kIfcNDevices: return Answer(out, static_cast<UINT>(1));
                case ws::kIfcNCursors: return Answer(out, static_cast<UINT>(6));
                case ws::kIfcNContexts: return Answer(out, static_cast<UINT>(kContexts));
                default: return 0;
            }
        case ws::kWtiDefContext:
        case ws::kWtiDefSysCtx:
            if (index != 0) return 0;
            return Answer(out, DefaultContext(category == ws::kWtiDefSysCtx));
        case ws::kWtiDevices:
            switch (index) {
                case ws::kDvcName: return AnswerString(out, "Scrivlet simulated tablet");
                case ws::kDvcX: return Answer(out, Axis{0, g_shared.extX, 0, 0});
                case ws::kDvcY: return Answer(out, Axis{0, g_shared.extY, 0, 0});
                case ws::kDvcNPressure: return Answer(out, Axis{0, 1023, 0, 0});
                default: return 0;
            }
        default: return 0;
    }
}

HANDLE WINAPI SimWTOpenA(HWND window, const ws::LogContextA* lc, BOOL enable) {
    Lock lock;
    Configure();
    ContextSlot* free = nullptr;
    const bool refused = g_shared.failOpens > 0;
    if (refused) --g_shared.failOpens;
    if (lc && window && IsWindow(window) && !refused)
        for (ContextSlot& s : g_shared.contexts)
            if (!s.inUse) {
                free = &s;
                break;
            }
    if (!free) {
        Record(ws::SimCall::Open, 0, H32(window), enable ? 1 : 0, 0);
        return nullptr;
    }
    *free = ContextSlot{};
    free->inUse = 1;
    free->pid = GetCurrentProcessId();
    free->window = H32(window);
    free->enabled = enable ? 1 : 0;
    free->order = ++g_shared.order;
    free->handle = kHandleBase + 16 * (free->order % 0x10000) + static_cast<uint32_t>(free - g_shared.contexts);
    free->lc = *lc;
    const uint32_t handle = HandleOf(*free);
    Record(ws::SimCall::Open, handle, free->window, enable ? 1 : 0, handle);
    return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(handle));
}

BOOL WINAPI SimWTClose(HANDLE ctx) {
    Lock lock;
    ContextSlot* s = Slot(ctx);
    Record(ws::SimCall::Close, H32(ctx), s ? s->window : 0, 0, s ? 1 : 0);
    if (!s) return FALSE;
    for (QueuedPacket& q : g_shared.queue)
        if (q.context == H32(ctx)) q.inUse = 0;
    *s = ContextSlot{};
    return TRUE;
}

BOOL WINAPI SimWTPacket(HANDLE ctx, UINT serial, LPVOID out) {
    Lock lock;
    if (!Slot(ctx)) return FALSE;
    QueuedPacket* found = nullptr;
    for (QueuedPacket& q : g_shared.queue)
        if (q.inUse && q.context == H32(ctx) && q.serial == serial) found = &q;
    if (!found) return FALSE;
    if (out) std::memcpy(out, found->bytes, found->size);
    // The packet and every older one of the context leave the queue.
    for (QueuedPacket& q : g_shared.queue)
        if (q.inUse && q.context == H32(ctx) && q.serial <= serial) q.inUse = 0;
    return TRUE;
}

BOOL WINAPI SimWTEnable(HANDLE ctx, BOOL enable) {
    Lock lock;
    ContextSlot* s = Slot(ctx);
    Record(ws::SimCall::Enable, H32(ctx), s ? s->window : 0, enable ? 1 : 0, s ? 1 : 0);
    if (!s) return FALSE;
    s->enabled = enable ? 1 : 0;
    return TRUE;
}

// ---- Control, for tests ----

// Closes every context, empties the queue and the record, restores the default extents.
void __cdecl WtSimReset() {
    Lock lock;
    const LONG held = g_shared.lock;
    std::memset(reinterpret_cast<char*>(&g_shared) + sizeof(LONG), 0, sizeof g_shared - sizeof(LONG));
    g_shared.lock = held;
    Configure();
}

// The tablet's extents, answered in the default contexts from now on.
void __cdecl WtSimSetTablet(LONG extX, LONG extY) {
    Lock lock;
    Configure();
    g_shared.extX = extX;
    g_shared.extY = extY;
}

// The next `count` WTOpenA calls fail, as a driver's refusal would.
void __cdecl WtSimFailOpens(LONG count) {
    Lock lock;
    g_shared.failOpens = count;
}

// The pen reports `packet`: it goes to `ctx`, or with null to the enabled context opened last,
// if that context is enabled. Returns the serial, or 0 when no enabled context took it.
UINT __cdecl WtSimPen(HANDLE ctx, const ws::SimPacket* packet) {
    if (!packet) return 0;
    ContextSlot* to = nullptr;
    uint32_t serial = 0;
    {
        Lock lock;
        if (ctx) {
            to = Slot(ctx);
            if (to && !to->enabled) to = nullptr;
        } else {
            for (ContextSlot& s : g_shared.contexts)
                if (s.inUse && s.enabled && (!to || s.order > to->order)) to = &s;
        }
        if (to)
            serial = Deliver(*to, *packet);
        else
            Record(ws::SimCall::Dropped, H32(ctx), 0, 0, 0);
    }
    return serial;
}

// Copies up to `max` recorded calls and returns how many there are.
int __cdecl WtSimEvents(ws::SimEvent* out, int max) {
    Lock lock;
    const int n = g_shared.eventCount;
    for (int i = 0; i < n && i < max && out; ++i) out[i] = g_shared.events[i];
    return n;
}

// The description an open context was opened with.
BOOL __cdecl WtSimContext(HANDLE ctx, ws::LogContextA* out) {
    Lock lock;
    const ContextSlot* s = Slot(ctx);
    if (!s || !out) return FALSE;
    *out = s->lc;
    return TRUE;
}

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
    if (reason == DLL_PROCESS_DETACH) {
        // A process's contexts end with it, as a driver's would.
        Lock lock;
        for (ContextSlot& s : g_shared.contexts)
            if (s.inUse && s.pid == GetCurrentProcessId()) s = ContextSlot{};
    }
    return TRUE;
}
