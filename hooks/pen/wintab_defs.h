// The parts of the Wintab interface the pen hook uses, as the tablet vendors publish it.
// Portable: no windows.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace scriv::wintab {

inline constexpr uint32_t kWtDefBase = 0x7FF0;
inline constexpr uint32_t kWtPacket = kWtDefBase + 0;  // WT_PACKET: wParam serial, lParam context
inline constexpr uint32_t kWtiDefContext = 3;          // WTI_DEFCONTEXT

// Ordinals of the entry points in Wintab32.dll.
inline constexpr uint16_t kOrdWTInfoA = 20;
inline constexpr uint16_t kOrdWTPacket = 24;

// LOGCONTEXTA (172 bytes).
struct LogContextA {
    char lcName[40];
    uint32_t lcOptions, lcStatus, lcLocks, lcMsgBase, lcDevice, lcPktRate;
    uint32_t lcPktData, lcPktMode, lcMoveMask;
    uint32_t lcBtnDnMask, lcBtnUpMask;
    int32_t lcInOrgX, lcInOrgY, lcInOrgZ, lcInExtX, lcInExtY, lcInExtZ;
    int32_t lcOutOrgX, lcOutOrgY, lcOutOrgZ, lcOutExtX, lcOutExtY, lcOutExtZ;
    uint32_t lcSensX, lcSensY, lcSensZ;  // FIX32
    int32_t lcSysMode;
    int32_t lcSysOrgX, lcSysOrgY, lcSysExtX, lcSysExtY;
    uint32_t lcSysSensX, lcSysSensY;  // FIX32
};
static_assert(sizeof(LogContextA) == 172, "LOGCONTEXTA is 172 bytes");
static_assert(offsetof(LogContextA, lcInExtX) == 96, "lcInExtX offset");

}  // namespace scriv::wintab
