#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>

#include "ink_batch.h"
#include "ink_mapping.h"

using namespace inkcore;

namespace {

// A batch laid out in memory as the capture library lends it: header, records, points.
struct RawBatch {
    struct Stroke {
        std::vector<ScreenPoint> real;  // real points; markers are added
        uint8_t erased = 0;
        uint8_t kind = kRecordInk;
        uint16_t command = 0;
        uint32_t color = 0x0000FF;
        uint8_t width = 5;
        uint8_t opacity = 255;
        std::optional<int32_t> countOverride{};
    };
    std::vector<ScreenPoint> points;
    std::vector<uint8_t> records;
    uint8_t header[kInkBatchSize]{};

    explicit RawBatch(const std::vector<Stroke>& strokes, std::optional<int32_t> countOverride = {}) {
        size_t total = 0;
        for (auto& s : strokes) total += s.real.size() + 2;
        points.reserve(total);
        records.assign(strokes.size() * kStrokeRecordSize, 0);
        for (size_t i = 0; i < strokes.size(); ++i) {
            const Stroke& s = strokes[i];
            uint8_t* r = &records[i * kStrokeRecordSize];
            uint32_t addr = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(points.data() + points.size()));
            points.push_back({kStartMarker, kStartMarker});
            for (auto p : s.real) points.push_back(p);
            points.push_back({kEndMarker, kEndMarker});
            int32_t n = s.countOverride.value_or(static_cast<int32_t>(s.real.size() + 2));
            std::memcpy(r + 0, &addr, 4);
            std::memcpy(r + 4, &n, 4);
            std::memcpy(r + 8, &s.color, 4);
            r[12] = s.width;
            r[14] = s.erased;
            r[24] = s.opacity;
            std::memcpy(r + 28, &s.command, 2);
            r[36] = s.kind;
        }
        uint32_t raddr = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(records.data()));
        int32_t count = countOverride.value_or(static_cast<int32_t>(strokes.size()));
        std::memcpy(header, &raddr, 4);
        std::memcpy(header + 4, &count, 4);
    }
};

Mapping Identity() {
    Mapping m;
    m.scaleX = m.scaleY = 1;
    return m;
}

}  // namespace

TEST(BatchImport, CopiesRecordsAndPointsByOffset) {
    RawBatch raw({
        {.real = {{5, 7}, {5, 7}}, .color = 0x123456, .width = 9, .opacity = 128},  // a tap
        {.real = {{1, 2}}},                                      // one real point
        {.real = {}},                                            // markers only
        {.real = {{30, 31}, {32, 33}, {34, 35}}, .erased = 1},
        {.real = {{40, 41}, {50, 51}}, .kind = kRecordCommand, .command = 4},
    });
    ImportedBatch b = ImportBatch(raw.header);
    ASSERT_EQ(b.strokes.size(), 5u);
    EXPECT_EQ(b.points.size(), 4u + 3 + 2 + 5 + 4);
    EXPECT_EQ(b.offsets, (std::vector<size_t>{0, 4, 7, 9, 14}));
    EXPECT_EQ(b.ReferencePoint(), (ScreenPoint{5, 7}));
    EXPECT_EQ(b.strokes[0].Color(), 0x123456u);
    EXPECT_EQ(b.strokes[0].Width(), 9);
    EXPECT_EQ(b.strokes[0].Opacity(), 128);
    EXPECT_EQ(b.strokes[3].Erased(), 1);
    EXPECT_EQ(b.strokes[4].RecordKind(), kRecordCommand);
    EXPECT_EQ(b.strokes[4].CommandKind(), kCommandEraseRect);

    // Per-stroke lists skip the markers; each stroke uses its own points.
    struct Want {
        size_t stroke;
        PointList pts;
    } wants[] = {
        {0, {{5, 7}, {5, 7}}},
        {1, {{1, 2}}},
        {2, {}},
        {3, {{30, 31}, {32, 33}, {34, 35}}},
        {4, {{40, 41}, {50, 51}}},
    };
    for (const auto& w : wants) EXPECT_EQ(StrokePointList(b, w.stroke, Identity()), w.pts) << w.stroke;
}

TEST(BatchImport, MalformedHeadersCopyNothingBeyondTheBuffers) {
    EXPECT_TRUE(ImportBatch(nullptr).strokes.empty());
    RawBatch negative({{.real = {{1, 1}, {2, 2}}}}, -3);
    EXPECT_TRUE(ImportBatch(negative.header).strokes.empty());

    RawBatch badCount({{.real = {{1, 1}, {2, 2}}, .countOverride = -7}, {.real = {{3, 3}, {4, 4}}}});
    ImportedBatch b = ImportBatch(badCount.header);
    ASSERT_EQ(b.strokes.size(), 2u);
    EXPECT_EQ(b.strokes[0].PointCount(), 0);
    EXPECT_EQ(StrokePointList(b, 1, Identity()), (PointList{{3, 3}, {4, 4}}));

    // More points than the capture library's buffer can hold: that stroke is not copied.
    std::vector<ScreenPoint> many(kMaxBatchPoints, ScreenPoint{1, 1});
    RawBatch tooMany({{.real = many}, {.real = {{3, 3}, {4, 4}}}});
    b = ImportBatch(tooMany.header);
    EXPECT_EQ(b.strokes[0].PointCount(), 0);
    EXPECT_EQ(b.points.size(), 4u);
}

TEST(Mapping, RoundHalfEven) {
    struct Case {
        double v;
        int32_t want;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {1e12, 2147483647}};
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.v), c.want) << c.v;
}

TEST(Mapping, ScribbleIsRelativeToTheReferencePoint) {
    Mapping m = ScribbleMapping({100, 200}, {50, 60}, {57.5f, 67.5f});
    EXPECT_FLOAT_EQ(m.scaleX, 0.75f);
    EXPECT_FLOAT_EQ(m.scaleY, 0.75f);
    EXPECT_EQ(m.Map({100, 200}), (PointF{50, 60}));
    EXPECT_EQ(m.Map({110, 210}), (PointF{57.5f, 67.5f}));
    EXPECT_EQ(m.Map({90, 180}), (PointF{42.5f, 45}));
}

TEST(Mapping, ReferenceShapeIsAbsolute) {
    Mapping m = ReferenceShapeMapping(612, 792, 100, 50, 816, 1056, Mapping{});
    EXPECT_EQ(m.Map({100, 50}), (PointF{0, 0}));
    EXPECT_EQ(m.Map({916, 1106}), (PointF{612, 792}));
    // A degenerate rectangle: the failed division keeps the previous scale.
    Mapping prev = m;
    Mapping d = ReferenceShapeMapping(612, 792, 10, 20, 0, 0, prev);
    EXPECT_EQ(d.scaleX, prev.scaleX);
    EXPECT_EQ(d.Map({10, 20}), (PointF{0, 0}));
}

// A page shown at a zoom and scroll: the host reports the reference polyline's screen rectangle
// in whole pixels, as GetPoint does. The mapping measured from it must put every point of the
// page back within a pixel of where it was drawn.
TEST(Mapping, ReferenceShapeHoldsAtEveryZoom) {
    const float pageW = 612, pageH = 792;
    for (int zoom : {50, 75, 100, 200, 400}) {
        for (int scroll : {0, 333, 1200}) {
            const double pxPerPt = zoom / 100.0 * 96.0 / 72.0;
            const double originX = 140.25, originY = 90.5 - scroll;
            auto toScreen = [&](double x, double y) {
                return ScreenPoint{RoundHalfEven(originX + x * pxPerPt), RoundHalfEven(originY + y * pxPerPt)};
            };
            ScreenPoint tl = toScreen(0, 0), br = toScreen(pageW, pageH);
            Mapping m = ReferenceShapeMapping(pageW, pageH, tl.x, tl.y, br.x - tl.x, br.y - tl.y, {});
            double worst = 0;
            for (double y = 0; y <= pageH; y += 37.3)
                for (double x = 0; x <= pageW; x += 29.1) {
                    ScreenPoint s = toScreen(x, y);
                    PointF p = m.Map(s);
                    ScreenPoint back = toScreen(p.x, p.y);
                    worst = std::max({worst, std::fabs(double(back.x - s.x)), std::fabs(double(back.y - s.y))});
                }
            EXPECT_LE(worst, 1.0) << "zoom " << zoom << " scroll " << scroll;
        }
    }
}

TEST(Mapping, SlideWithoutScreenConversion) {
    SlideOnScreen s = MeasureSlideFromWindow(0, 0, 1000, 750, 15, 15, 100, 720, 540);
    EXPECT_EQ(s.originX, 20);
    EXPECT_EQ(s.originY, 15);  // 562.5 points rounds to 562; margin 11 points = 14.67 pixels
    EXPECT_EQ(s.widthPx, 960);
    EXPECT_EQ(s.heightPx, 720);
    Mapping m = SlideMapping(720, 540, s.originX, s.originY, s.widthPx, s.heightPx, {});
    EXPECT_EQ(m.Map({980, 735}), (PointF{720, 540}));
}
