// On demand: converts batches of 10, 100 and 640 strokes (up to 20,480 points with markers)
// into shapes on the in-memory document, printing the add-in's own time next to the time spent
// inside host calls.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "../tests/fake_host.h"
#include "ink_batch.h"
#include "ink_builder.h"
#include "ink_mapping.h"
#include "timed_host.h"

using namespace inkcore;

namespace {

struct RawBatch {
    std::vector<ScreenPoint> points;
    std::vector<uint8_t> records;
    uint8_t header[8]{};
    RawBatch(int strokes, int pointsPerStroke) {
        points.reserve(static_cast<size_t>(strokes * pointsPerStroke));
        records.assign(static_cast<size_t>(strokes) * 40, 0);
        for (int s = 0; s < strokes; ++s) {
            uint8_t* r = &records[static_cast<size_t>(s) * 40];
            uint32_t addr = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(points.data() + points.size()));
            points.push_back({kStartMarker, kStartMarker});
            for (int k = 0; k < pointsPerStroke - 2; ++k)
                points.push_back({100 + s % 40 * 20 + k * 3, 100 + s / 40 * 30 + static_cast<int>(8 * std::sin(k * 0.4))});
            points.push_back({kEndMarker, kEndMarker});
            int32_t n = pointsPerStroke;
            std::memcpy(r, &addr, 4);
            std::memcpy(r + 4, &n, 4);
            r[12] = 3;
            r[24] = 255;
        }
        uint32_t raddr = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(records.data()));
        std::memcpy(header, &raddr, 4);
        std::memcpy(header + 4, &strokes, 4);
    }
};

}  // namespace

int main() {
    std::printf("%8s %8s %12s %14s %12s %10s\n", "strokes", "points", "total ms", "in host ms", "add-in ms", "host calls");
    const struct {
        int strokes, perStroke;
    } runs[] = {{10, 32}, {100, 32}, {640, 32}};
    for (const auto& run : runs) {
        RawBatch raw(run.strokes, run.perStroke);
        double best = 1e9, bestHost = 0;
        long calls = 0;
        for (int rep = 0; rep < 5; ++rep) {
            fake::Doc doc;
            fake::Shapes shapes(doc);
            inkbench::HostClock clock;
            inkbench::TimedShapes timed(shapes, clock);
            auto t0 = std::chrono::steady_clock::now();
            ImportedBatch b = ImportBatch(raw.header);
            Mapping m = ReferenceShapeMapping(612, 792, 0, 0, 816, 1056, {});
            BatchState st;
            for (size_t i = 0; i < b.strokes.size(); ++i) ProcessStroke(doc, timed, b.strokes[i], StrokePointList(b, i, m), st);
            CloseBatch(doc, timed, st);
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (ms < best) {
                best = ms;
                bestHost = std::chrono::duration<double, std::milli>(clock.inside).count();
                calls = clock.calls;
            }
        }
        std::printf("%8d %8d %12.3f %14.3f %12.3f %10ld\n", run.strokes, run.strokes * run.perStroke, best,
                    bestHost, best - bestHost, calls);
    }
    return 0;
}
