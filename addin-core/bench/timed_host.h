// Decorators that time every call into a host's shapes, so that a benchmark can print the
// add-in's own time next to the time spent inside host calls.
#pragma once

#include <chrono>

#include "host_model.h"

namespace inkbench {

struct HostClock {
    std::chrono::nanoseconds inside{0};
    long calls = 0;
};

class Timed {
public:
    explicit Timed(HostClock& c) : clock_(c), start_(std::chrono::steady_clock::now()) {}
    ~Timed() {
        clock_.inside += std::chrono::steady_clock::now() - start_;
        ++clock_.calls;
    }

private:
    HostClock& clock_;
    std::chrono::steady_clock::time_point start_;
};

class TimedShape : public inkcore::HostShape {
public:
    TimedShape(inkcore::ShapePtr s, HostClock& c) : s_(std::move(s)), c_(c) {}
    std::optional<std::string> Name() override { Timed t(c_); return s_->Name(); }
    bool SetName(const std::string& n) override { Timed t(c_); return s_->SetName(n); }
    std::optional<long> Type() override { Timed t(c_); return s_->Type(); }
    std::optional<bool> Visible() override { Timed t(c_); return s_->Visible(); }
    bool SetVisible(bool v) override { Timed t(c_); return s_->SetVisible(v); }
    std::optional<long> GroupItemCount() override { Timed t(c_); return s_->GroupItemCount(); }
    inkcore::ShapePtr GroupItem(long i) override { return Wrap(s_->GroupItem(i)); }
    std::optional<inkcore::PointList> Vertices() override { Timed t(c_); return s_->Vertices(); }
    bool SetLine(inkcore::LineProp p, double v) override { Timed t(c_); return s_->SetLine(p, v); }
    bool Delete() override { Timed t(c_); return s_->Delete(); }

private:
    inkcore::ShapePtr Wrap(inkcore::ShapePtr s) {
        if (!s) return nullptr;
        return std::make_unique<TimedShape>(std::move(s), c_);
    }
    inkcore::ShapePtr s_;
    HostClock& c_;
};

class TimedShapes : public inkcore::ShapeCollection {
public:
    TimedShapes(inkcore::ShapeCollection& s, HostClock& c) : s_(s), c_(c) {}
    std::optional<long> Count() override { Timed t(c_); return s_.Count(); }
    inkcore::ShapePtr Item(long i) override { return Wrap([&] { return s_.Item(i); }); }
    inkcore::ShapePtr ItemByName(const std::string& n) override { return Wrap([&] { return s_.ItemByName(n); }); }
    inkcore::ShapePtr AddPolyline(const inkcore::PointList& p) override { return Wrap([&] { return s_.AddPolyline(p); }); }
    inkcore::ShapePtr Group(const std::vector<std::string>& n) override { return Wrap([&] { return s_.Group(n); }); }

private:
    template <class F>
    inkcore::ShapePtr Wrap(F f) {
        inkcore::ShapePtr s;
        {
            Timed t(c_);
            s = f();
        }
        if (!s) return nullptr;
        return std::make_unique<TimedShape>(std::move(s), c_);
    }
    inkcore::ShapeCollection& s_;
    HostClock& c_;
};

}  // namespace inkbench
