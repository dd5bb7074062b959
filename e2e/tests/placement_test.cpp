// Placement on the screen: the live ink the capture library draws and the shapes the simulated
// Word draws after Lexink converted the batch cover the same pixels, at every zoom, scrolled, on
// page 2, with the scribble calibration (Word 97) and the reference polyline (Word 2003).
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "scriv/testing/paths.h"
#include "scriv/testing/screen.h"
#include "word_fixture.h"

using namespace e2e;
namespace st = scriv::testing;

namespace {

// A screen rectangle's pixels, read in one blit from the screen device context.
struct Grab {
    RECT r{};
    std::vector<COLORREF> px;
    int w() const { return r.right - r.left; }
    int h() const { return r.bottom - r.top; }
    COLORREF at(int x, int y) const { return px[static_cast<size_t>(y - r.top) * w() + (x - r.left)]; }
};

Grab GrabScreen(RECT r) {
    Grab g;
    g.r = r;
    const int w = g.w(), h = g.h();
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    GdiFlush();
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    g.px.resize(static_cast<size_t>(w) * h);
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    for (size_t k = 0; k < g.px.size(); ++k)
        g.px[k] = RGB((p[k] >> 16) & 0xFF, (p[k] >> 8) & 0xFF, p[k] & 0xFF);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return g;
}

// The pixels that differ from the baseline.
std::vector<POINT> Changed(const Grab& base, const Grab& now) {
    std::vector<POINT> out;
    for (int y = base.r.top; y < base.r.bottom; ++y)
        for (int x = base.r.left; x < base.r.right; ++x)
            if (base.at(x, y) != now.at(x, y)) out.push_back({x, y});
    return out;
}

// The largest distance from a pixel of `from` to the nearest pixel of `to`; the pixels farther
// than one pixel go to `outliers`.
double Farthest(const std::vector<POINT>& from, const std::vector<POINT>& to, std::vector<POINT>* outliers = nullptr) {
    double worst = 0;
    for (auto& a : from) {
        long best = 1L << 30;
        for (auto& b : to) {
            long dx = a.x - b.x, dy = a.y - b.y;
            best = std::min(best, dx * dx + dy * dy);
            if (best == 0) break;
        }
        worst = std::max(worst, std::sqrt(static_cast<double>(best)));
        if (outliers && best > 1) outliers->push_back(a);
    }
    return worst;
}

struct View {
    const char* name;
    int zoom, scrollX, scrollY;
    int page;  // where the strokes land
};

const View kViews[] = {
    {"zoom 50", 50, 0, 0, 1},
    {"zoom 100", 100, 0, 0, 1},
    {"zoom 200", 200, 0, 0, 1},
    {"zoom 400", 400, 0, 0, 1},
    {"scrolled (zoom 200)", 200, 130, 410, 1},
    {"page 2 (zoom 100)", 100, 0, 1000, 2},
};

struct Figure {
    std::string version, view;
    size_t live = 0, shape = 0;
    double liveToShape = -1, shapeToLive = -1;
    double shapeToLiveRaw = -1;  // the strokes' last points included
};
std::vector<Figure> g_figures;

class Placement : public ::testing::TestWithParam<const wchar_t*> {
protected:
    static void SetUpTestSuite() { reg_ = new Registration; }
    static void TearDownTestSuite() {
        delete reg_;
        reg_ = nullptr;
        std::printf("\nPlacement: largest distance in pixels between live ink and the host's shapes\n");
        std::printf("%-8s %-22s %6s %6s %12s %12s %18s\n", "Word", "view", "live", "shape", "live->shape",
                    "shape->live", "(with last points)");
        for (auto& f : g_figures)
            std::printf("%-8s %-22s %6zu %6zu %12.2f %12.2f %18.2f\n", f.version.c_str(), f.view.c_str(), f.live,
                        f.shape, f.liveToShape, f.shapeToLive, f.shapeToLiveRaw);
        std::fflush(stdout);
    }
    static inline Registration* reg_ = nullptr;
    WordSession w;
};

TEST_P(Placement, ShapesLieUnderTheLiveInk) {
    ASSERT_TRUE(reg_->ok()) << "regsvr32 Lexink.dll failed";
    ASSERT_TRUE(w.Start(GetParam())) << "hostsim.exe did not come up";
    const std::string version = GetParam()[0] == L'8' ? "8.0" : "11.0";
    ASSERT_EQ(w.ctl.put(L"PageCount", Var(3)), S_OK);
    ASSERT_TRUE(w.StartInking()) << "annotation mode did not start";
    const POINT o = w.PaneOrigin();
    const SIZE size = w.PaneSize();
    ASSERT_GT(size.cx, 500);
    ASSERT_GT(size.cy, 350);

    std::wstring list = w.Property(L"UndoAnnotateInk");
    for (const View& v : kViews) {
        SCOPED_TRACE(v.name);
        ASSERT_EQ(w.ctl.put(L"Zoom", Var(v.zoom)), S_OK);
        ASSERT_EQ(w.ctl.put(L"ScrollX", Var(v.scrollX)), S_OK);
        ASSERT_EQ(w.ctl.put(L"ScrollY", Var(v.scrollY)), S_OK);
        w.ctl.call(L"Refresh");
        hostsim_test::pumpFor(300);

        // Three straight strokes in the middle of the pane, clear of the insertion point's
        // column at the page's left margin (90 points from the page's left edge).
        const double scale = 96.0 / 72.0 * v.zoom / 100.0;
        const int pageLeft = static_cast<int>(std::max(16.0, std::floor((size.cx - 612 * scale) / 2))) - v.scrollX;
        const int caret = o.x + static_cast<int>(pageLeft + 90 * scale) - 1;
        int x0 = o.x + 360;
        if (caret >= x0 - 24 && caret <= x0 + 184) x0 = caret + 40;
        const int y0 = o.y + 200;
        std::vector<std::vector<POINT>> strokes = {
            Line(x0, y0, x0 + 120, y0 + 70),
            Line(x0 + 10, y0 + 100, x0 + 150, y0 + 100, 10),
            Line(x0 + 160, y0 - 20, x0 + 160, y0 + 110, 10),
        };
        RECT box{x0 - 20, y0 - 40, x0 + 180, y0 + 130};
        st::MoveTo(box.right + 60, box.bottom + 60);
        const Grab base = GrabScreen(box);
        // The blit reads the same screen as GetPixel.
        EXPECT_EQ(base.at(box.left + 7, box.top + 9), st::ScreenPixel(box.left + 7, box.top + 9));

        for (auto& s : strokes) {
            std::string why;
            ASSERT_TRUE(w.Draw(s, &why)) << why;
        }
        // The batch timer runs: the live ink is on the screen now.
        const Grab live = GrabScreen(box);
        ASSERT_EQ(w.Property(L"UndoAnnotateInk"), list) << "the batch was taken before the live ink was read";
        st::MoveTo(box.right + 60, box.bottom + 60);
        ASSERT_TRUE(w.WaitForBatch(list)) << "no batch converted";
        list = w.Property(L"UndoAnnotateInk");
        ASSERT_TRUE(WaitFor([&] { return w.Dump()["screenUpdating"] == true; }));
        hostsim_test::pumpFor(400);
        const Grab shape = GrabScreen(box);

        // The shapes went on the page under the ink.
        json top = w.TopShapes();
        ASSERT_FALSE(top.empty());
        EXPECT_EQ(top.back()["page"], v.page) << top.back().dump();

        Figure f{version, v.name};
        std::vector<POINT> a = Changed(base, live), b = Changed(base, shape);
        f.live = a.size();
        f.shape = b.size();
        ASSERT_GT(a.size(), 100u) << "no live ink seen";
        ASSERT_GT(b.size(), 100u) << "no shape drawn";
        std::vector<POINT> outLive, outShape;
        f.liveToShape = Farthest(a, b, &outLive);
        f.shapeToLiveRaw = Farthest(b, a);
        // The live ink of a one-pixel pen lacks each stroke's last point (a line drawn to a
        // point leaves that point unpainted); the host's polyline has it. Those pixels aside:
        std::vector<POINT> inner;
        for (auto& q : b)
            if (std::none_of(strokes.begin(), strokes.end(),
                             [&](const std::vector<POINT>& s) { return s.back().x == q.x && s.back().y == q.y; }))
                inner.push_back(q);
        f.shapeToLive = Farthest(inner, a, &outShape);
        auto describe = [&](const std::vector<POINT>& outliers, const Grab& g) {
            std::string out;
            char buf[96];
            for (size_t k = 0; k < outliers.size() && k < 12; ++k) {
                std::snprintf(buf, sizeof buf, " (%ld,%ld %06lx->%06lx)", outliers[k].x - o.x, outliers[k].y - o.y,
                              static_cast<unsigned long>(base.at(outliers[k].x, outliers[k].y)),
                              static_cast<unsigned long>(g.at(outliers[k].x, outliers[k].y)));
                out += buf;
            }
            return out;
        };
        g_figures.push_back(f);
        EXPECT_LE(f.liveToShape, 1.0) << "live ink without a shape beneath (pane pixels):" << describe(outLive, live);
        EXPECT_LE(f.shapeToLive, 1.0) << "shape pixels away from the live ink (pane pixels):" << describe(outShape, shape);
        if (f.liveToShape > 1.0 || f.shapeToLive > 1.0) {
            std::string dir = st::OutDir();
            st::Screenshot(dir + "/placement-" + version + "-" + std::to_string(v.zoom) + "-" +
                           std::to_string(v.scrollY) + ".png");
        }
    }
    EXPECT_TRUE(w.StopInking());
}

INSTANTIATE_TEST_SUITE_P(Versions, Placement, ::testing::Values(L"8.0", L"11.0"),
                         [](const auto& info) { return info.param[0] == L'8' ? std::string("Word97") : std::string("Word2003"); });

}  // namespace
