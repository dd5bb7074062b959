// Slot table operations shared by the hook libraries. Portable: no windows.h.
#pragma once

#include <cstdint>

#include "hook_protocol.h"

namespace scriv::hookproto {

// The process has no current slot (its last install found the table full).
inline constexpr int kNoSlot = -1;

// First free slot, or kNoSlot.
inline int FindFreeSlot(const HookSlot* slots) {
    for (int i = 0; i < kHookSlots; ++i)
        if (slots[i].inUse == 0) return i;
    return kNoSlot;
}

// A Boolean argument as stored in a slot: 1 when its low byte is non-zero.
inline constexpr uint32_t StoredFlag(uint32_t raw) { return (raw & 0xFFu) != 0 ? 1u : 0u; }

// The current slot when `notify` is non-null and is its notification window, else null.
inline HookSlot* OwnedSlot(HookSlot* slots, int current, uint32_t notify) {
    if (current < 0 || current >= kHookSlots || notify == 0) return nullptr;
    HookSlot& s = slots[current];
    return s.notify == notify ? &s : nullptr;
}

inline void FillSlot(HookSlot& s, uint32_t hook, uint32_t notify, uint32_t target) {
    s.inUse = 1;
    s.hook = hook;
    s.notify = notify;
    s.target = target;
    s.passOn = 0;
    s.anywhere = 0;
}

inline void ClearSlot(HookSlot& s) { s = HookSlot{0, 0, 0, 0, 0, 0}; }

}  // namespace scriv::hookproto
