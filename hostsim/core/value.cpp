#include "value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace scriv::hostsim {

Value Value::matrix(const std::vector<std::pair<double, double>>& rows) {
    Value v = make(Kind::Array);
    int32_t n = static_cast<int32_t>(rows.size());
    v.dims = {{1, n}, {1, 2}};
    v.items.resize(static_cast<size_t>(n) * 2);
    for (int32_t r = 0; r < n; ++r) {
        v.items[r] = real(rows[r].first, true);
        v.items[r + n] = real(rows[r].second, true);
    }
    return v;
}

const Value* Value::at(int32_t r, int32_t c) const {
    if (kind != Kind::Array || dims.size() != 2) return nullptr;
    if (r < 0 || c < 0 || r >= dims[0].count || c >= dims[1].count) return nullptr;
    return &items[static_cast<size_t>(r) + static_cast<size_t>(c) * dims[0].count];
}

bool Value::toDouble(double& out) const {
    switch (kind) {
        case Kind::Bool: out = b ? -1 : 0; return true;
        case Kind::Int: out = i; return true;
        case Kind::Double: out = d; return true;
        case Kind::String: {
            if (s.empty()) return false;
            char* end = nullptr;
            double v = std::strtod(s.c_str(), &end);
            if (!end || *end) return false;
            out = v;
            return true;
        }
        default: return false;
    }
}

bool Value::toInt(int32_t& out) const {
    double v;
    if (!toDouble(v) || !std::isfinite(v) || v > 2147483647.0 || v < -2147483648.0) return false;
    out = static_cast<int32_t>(std::nearbyint(v));  // banker's rounding as VB's CLng
    return true;
}

bool Value::toBool(bool& out) const {
    if (kind == Kind::String) {
        if (s == "True" || s == "true") { out = true; return true; }
        if (s == "False" || s == "false") { out = false; return true; }
    }
    double v;
    if (!toDouble(v)) return false;
    out = v != 0;
    return true;
}

bool Value::toString(std::string& out) const {
    char buf[64];
    switch (kind) {
        case Kind::String: out = s; return true;
        case Kind::Empty: out.clear(); return true;
        case Kind::Bool: out = b ? "True" : "False"; return true;
        case Kind::Int: std::snprintf(buf, sizeof buf, "%d", i); out = buf; return true;
        case Kind::Double: std::snprintf(buf, sizeof buf, "%.15g", d); out = buf; return true;
        default: return false;
    }
}

}  // namespace scriv::hostsim
