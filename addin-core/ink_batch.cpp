#include "ink_batch.h"

#include <cstddef>
#include <cstring>

namespace inkcore {

namespace {

const uint8_t* AddressToPointer(uint32_t address) {
    return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(address));
}

int32_t ReadI32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

std::optional<ScreenPoint> ImportedBatch::ReferencePoint() const {
    if (points.size() < 2) return std::nullopt;
    return points[1];
}

ImportedBatch ImportBatch(const void* header) {
    ImportedBatch b;
    if (header == nullptr) return b;
    const auto* h = static_cast<const uint8_t*>(header);
    uint32_t recordsAddress;
    std::memcpy(&recordsAddress, h + batch_offset::kStrokes, sizeof recordsAddress);
    int32_t count = ReadI32(h + batch_offset::kCount);
    if (count <= 0 || recordsAddress == 0) return b;
    if (count > kMaxBatchStrokes) count = kMaxBatchStrokes;

    const uint8_t* records = AddressToPointer(recordsAddress);
    b.strokes.resize(static_cast<size_t>(count));
    std::memcpy(b.strokes.data(), records, static_cast<size_t>(count) * kStrokeRecordSize);
    static_assert(sizeof(StrokeRecordCopy) == kStrokeRecordSize);

    int64_t total = 0;
    for (auto& s : b.strokes) {
        int32_t n = s.PointCount();
        if (n < 0 || s.PointsAddress() == 0 || total + n > kMaxBatchPoints) {
            s.SetPointCount(0);
            continue;
        }
        total += n;
    }
    b.points.resize(static_cast<size_t>(total));
    b.offsets.reserve(b.strokes.size());
    size_t at = 0;
    for (const auto& s : b.strokes) {
        b.offsets.push_back(at);
        size_t n = static_cast<size_t>(s.PointCount());
        if (n == 0) continue;
        std::memcpy(&b.points[at], AddressToPointer(s.PointsAddress()), n * kPointSize);
        at += n;
    }
    static_assert(sizeof(ScreenPoint) == kPointSize);
    static_assert(offsetof(ScreenPoint, x) == offsetof(scriv::InkPoint, x) &&
                  offsetof(ScreenPoint, y) == offsetof(scriv::InkPoint, y));
    return b;
}

}  // namespace inkcore
