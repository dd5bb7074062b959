// The Wintab interface as the simulated tablet implements it (constants, LOGCONTEXTA) and the
// simulator's own script and record types. Portable: no windows.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace scriv::wintabsim {

// Categories and indexes of WTInfoA.
inline constexpr uint32_t kWtiInterface = 1;
inline constexpr uint32_t kIfcWintabId = 1, kIfcSpecVersion = 2, kIfcImplVersion = 3, kIfcNDevices = 4,
                          kIfcNCursors = 5, kIfcNContexts = 6;
inline constexpr uint32_t kWtiDefContext = 3;
inline constexpr uint32_t kWtiDefSysCtx = 4;
inline constexpr uint32_t kWtiDevices = 100;
inline constexpr uint32_t kDvcName = 1, kDvcX = 12, kDvcY = 13, kDvcNPressure = 15;

// Context options and the packet message.
inline constexpr uint32_t kCxoSystem = 0x0001;
inline constexpr uint32_t kCxoMessages = 0x0004;
inline constexpr uint32_t kWtDefBase = 0x7FF0;  // WT_PACKET = lcMsgBase + 0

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

// What the pen reports, in tablet input coordinates, with the buttons as an absolute mask.
struct SimPacket {
    uint32_t cursor = 1;  // 1 tip of the first pen, 2 its eraser end
    uint32_t buttons = 0;
    int32_t x = 0, y = 0, z = 0;
    uint32_t normalPressure = 0, tangentPressure = 0;
    int32_t azimuth = 0, altitude = 0, twist = 0;
    int32_t pitch = 0, roll = 0, yaw = 0;
    uint32_t status = 0, time = 0;
};

// The largest packet: every field requested.
inline constexpr size_t kMaxPacketBytes = 72;

// One call the simulator records.
enum class SimCall : uint32_t {
    Open = 1,     // WTOpenA: arg = its enable argument, result = the context (0 on failure)
    Enable = 2,   // WTEnable: arg = the flag, result = its return value
    Close = 3,    // WTClose: result = its return value
    Posted = 4,   // a scripted packet queued and its WT_PACKET posted: arg = serial
    Queued = 5,   // queued for a context without CXO_MESSAGES (no message): arg = serial
    Dropped = 6,  // no enabled context took the packet
};

struct SimEvent {
    SimCall call;
    uint32_t context;  // HCTX
    uint32_t window;   // the context's window
    uint32_t arg;
    uint32_t result;
    uint32_t process;  // caller's process id
};

}  // namespace scriv::wintabsim
