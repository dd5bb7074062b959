// The ink batch handed out by GetInkData: header, 40-byte stroke records and 8-byte points.
// Every offset here is read byte for byte by the add-ins. Portable: no windows.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "capture/ink_tools.h"

namespace scriv {

struct InkPoint {
    int32_t x;
    int32_t y;
    friend constexpr bool operator==(const InkPoint&, const InkPoint&) = default;
};
static_assert(sizeof(InkPoint) == 8, "a point is two 32-bit coordinates");
static_assert(offsetof(InkPoint, x) == 0 && offsetof(InkPoint, y) == 4, "point layout");

inline constexpr InkPoint kStartMarker{10000, 10000};
inline constexpr InkPoint kEndMarker{-10000, -10000};

enum RecordKind : uint8_t { kRecordInk = 0, kRecordCommand = 1 };

struct StrokeRecord {
    InkPoint* points;      // 0: the stroke's start marker
    int32_t pointCount;    // 4: markers included
    InkStyle style;        // 8..27: tool style at the stroke's end (ink strokes only)
    int32_t commandKind;   // 28: EraseMode of a command record
    uint8_t eraseSize;     // 32
    uint8_t reserved33[3];
    uint8_t recordKind;    // 36: RecordKind
    uint8_t reserved37[3];

    // Byte 14 of the record: the stroke was erased before it was handed out.
    uint8_t& Erased() { return style.reserved14; }
    uint8_t Erased() const { return style.reserved14; }
};

struct InkBatch {
    StrokeRecord* strokes;  // 0
    int32_t count;          // 4
};

// The layouts are 32-bit: both builds of this code are 32-bit.
static_assert(sizeof(void*) == 4, "the exchange format is 32-bit");
static_assert(sizeof(InkBatch) == 8, "InkBatch is 8 bytes");
static_assert(offsetof(InkBatch, strokes) == 0 && offsetof(InkBatch, count) == 4, "InkBatch layout");
static_assert(sizeof(StrokeRecord) == 40, "StrokeRecord is 40 bytes");
static_assert(offsetof(StrokeRecord, points) == 0, "record: points");
static_assert(offsetof(StrokeRecord, pointCount) == 4, "record: point count");
static_assert(offsetof(StrokeRecord, style) == 8, "record: style block");
static_assert(offsetof(StrokeRecord, style) + offsetof(InkStyle, InkColor) == 8, "record: colour");
static_assert(offsetof(StrokeRecord, style) + offsetof(InkStyle, InkWidth) == 12, "record: width");
static_assert(offsetof(StrokeRecord, style) + offsetof(InkStyle, reserved13) == 13, "record: byte 13");
static_assert(offsetof(StrokeRecord, style) + offsetof(InkStyle, reserved14) == 14, "record: erased");
static_assert(offsetof(StrokeRecord, style) + offsetof(InkStyle, reserved15) == 15, "record: byte 15");
static_assert(offsetof(StrokeRecord, style) + offsetof(InkStyle, InkTip) == 16, "record: tip");
static_assert(offsetof(StrokeRecord, style) + offsetof(InkStyle, reserved20) == 20, "record: value 20");
static_assert(offsetof(StrokeRecord, style) + offsetof(InkStyle, InkOpacity) == 24, "record: opacity");
static_assert(offsetof(StrokeRecord, style) + offsetof(InkStyle, reserved25) == 25, "record: bytes 25");
static_assert(offsetof(StrokeRecord, commandKind) == 28, "record: command kind");
static_assert(offsetof(StrokeRecord, eraseSize) == 32, "record: erase size");
static_assert(offsetof(StrokeRecord, recordKind) == 36, "record: record kind");

// Fixed capacities of the ink window's buffers.
inline constexpr int kPointCapacity = 20480;
inline constexpr int kStrokeCapacity = 640;
inline constexpr int kRectCapacity = 2048;

// Status values reported by PollInkStatus.
enum InkStatus : int32_t {
    kStatusIdle = 1,
    kStatusDrawing = 2,
    kStatusPending = 3,
    kStatusReady = 4,
    kStatusHandedOut = 5,
    kStatusNotCapturing = 6,
    kStatusButtonDown = 7,
    kStatusEnded = 8,
};

// SetInkCapture commands.
enum InkCommand : int32_t {
    kCmdStart = 1,
    kCmdStop = 2,
    kCmdSuspend = 3,
    kCmdResume = 4,
    kCmdPassOnOn = 5,
    kCmdPassOnOff = 6,
    kCmdAnywhereOn = 7,
    kCmdAnywhereOff = 8,
};

}  // namespace scriv
