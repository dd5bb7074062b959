// Copy of a batch lent by the capture library (InkBatch header, 40-byte stroke records,
// 8-byte points), read by raw offsets so that the add-in depends on the bytes only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "ink_types.h"

namespace inkcore {

inline constexpr size_t kInkBatchSize = 8;
inline constexpr size_t kStrokeRecordSize = 40;
inline constexpr size_t kPointSize = 8;
inline constexpr int32_t kStartMarker = 10000;
inline constexpr int32_t kEndMarker = -10000;
// Capacities of the capture library's buffers; a batch claiming more is malformed.
inline constexpr int32_t kMaxBatchStrokes = 640;
inline constexpr int32_t kMaxBatchPoints = 20480;

// Record kinds and command kinds of a stroke record.
inline constexpr uint8_t kRecordInk = 0;
inline constexpr uint8_t kRecordCommand = 1;
inline constexpr uint16_t kCommandEraseRect = 4;

// One stroke record, copied byte for byte, with the fields the add-ins read.
struct StrokeRecordCopy {
    std::array<uint8_t, kStrokeRecordSize> bytes{};

    uint32_t PointsAddress() const { return U32(0); }
    int32_t PointCount() const { return static_cast<int32_t>(U32(4)); }
    uint32_t Color() const { return U32(8); }
    uint8_t Width() const { return bytes[12]; }
    uint8_t Erased() const { return bytes[14]; }
    uint8_t Opacity() const { return bytes[24]; }
    uint16_t CommandKind() const { return static_cast<uint16_t>(bytes[28] | (bytes[29] << 8)); }
    uint8_t EraseSize() const { return bytes[32]; }
    uint8_t RecordKind() const { return bytes[36]; }

    void SetPointCount(int32_t n) { SetU32(4, static_cast<uint32_t>(n)); }

private:
    uint32_t U32(size_t off) const {
        return static_cast<uint32_t>(bytes[off]) | (static_cast<uint32_t>(bytes[off + 1]) << 8) |
               (static_cast<uint32_t>(bytes[off + 2]) << 16) |
               (static_cast<uint32_t>(bytes[off + 3]) << 24);
    }
    void SetU32(size_t off, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[off + i] = static_cast<uint8_t>(v >> (8 * i));
    }
};

// The add-in's working copy of one batch.
struct ImportedBatch {
    std::vector<StrokeRecordCopy> strokes;  // index 0 .. count-1
    std::vector<ScreenPoint> points;        // flat list, markers included
    std::vector<size_t> offsets;            // index of each stroke's first point in points

    // Element 1 of the flat list: the first point after the first stroke's start marker.
    std::optional<ScreenPoint> ReferencePoint() const;
};

// Copies the batch whose InkBatch header is at `header` (null: an empty batch). A negative
// count reads as 0; strokes beyond 640, negative point counts, and points beyond 20,480 in all
// are not copied (the record stays with point count 0), so a malformed header cannot make the
// copy read past the capture library's buffers.
ImportedBatch ImportBatch(const void* header);

}  // namespace inkcore
