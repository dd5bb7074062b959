// The Wintab interface as the tablet vendors publish it: the parts the pen hook, the capture
// library and the simulated tablet use. Portable: no windows.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace scriv::wintab {

// Ordinals of the entry points in Wintab32.dll.
inline constexpr uint16_t kOrdWTInfoA = 20;
inline constexpr uint16_t kOrdWTOpenA = 21;
inline constexpr uint16_t kOrdWTClose = 22;
inline constexpr uint16_t kOrdWTPacket = 24;
inline constexpr uint16_t kOrdWTEnable = 40;

// Categories and indexes of WTInfoA.
inline constexpr uint32_t kWtiInterface = 1;
inline constexpr uint32_t kIfcWintabId = 1, kIfcSpecVersion = 2, kIfcImplVersion = 3, kIfcNDevices = 4,
                          kIfcNCursors = 5, kIfcNContexts = 6;
inline constexpr uint32_t kWtiDefContext = 3;  // WTI_DEFCONTEXT
inline constexpr uint32_t kWtiDefSysCtx = 4;
inline constexpr uint32_t kWtiDevices = 100;
inline constexpr uint32_t kDvcName = 1, kDvcX = 12, kDvcY = 13, kDvcNPressure = 15;

// Context options and the packet message.
inline constexpr uint32_t kCxoSystem = 0x0001;
inline constexpr uint32_t kCxoMessages = 0x0004;
inline constexpr uint32_t kWtDefBase = 0x7FF0;
inline constexpr uint32_t kWtPacket = kWtDefBase + 0;  // WT_PACKET: wParam serial, lParam context

// Packet data bits (PK_*), in the order their fields appear in a packet.
inline constexpr uint32_t kPkContext = 0x0001, kPkStatus = 0x0002, kPkTime = 0x0004, kPkChanged = 0x0008,
                          kPkSerialNumber = 0x0010, kPkCursor = 0x0020, kPkButtons = 0x0040, kPkX = 0x0080,
                          kPkY = 0x0100, kPkZ = 0x0200, kPkNormalPressure = 0x0400,
                          kPkTangentPressure = 0x0800, kPkOrientation = 0x1000, kPkRotation = 0x2000;

// Relative button reports: button number in the low word, one of these in the high word.
inline constexpr uint32_t kTbnNone = 0, kTbnUp = 1, kTbnDown = 2;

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
