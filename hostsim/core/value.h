// A late-bound value as the simulated hosts see it: the portable counterpart of a VARIANT.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scriv::hostsim {

class Object;
using ObjectPtr = std::shared_ptr<Object>;

struct ArrayDim {
    int32_t lbound = 0;
    int32_t count = 0;
};

struct Value {
    enum class Kind { Empty, Missing, Null, Bool, Int, Double, String, Object, Array };
    Kind kind = Kind::Empty;
    bool b = false;
    int32_t i = 0;
    double d = 0;
    bool single = false;  // a Double that is a single-precision number on the wire
    std::string s;        // UTF-8
    ObjectPtr obj;
    // Arrays: elements with the leftmost index varying fastest (as in a SAFEARRAY).
    std::vector<ArrayDim> dims;
    std::vector<Value> items;

    static Value missing() { return make(Kind::Missing); }
    static Value null() { return make(Kind::Null); }
    static Value nothing() { return make(Kind::Object); }  // an object reference to no object
    static Value boolean(bool v) { Value r = make(Kind::Bool); r.b = v; return r; }
    static Value integer(int32_t v) { Value r = make(Kind::Int); r.i = v; return r; }
    static Value real(double v, bool single = false) {
        Value r = make(Kind::Double); r.d = v; r.single = single; return r;
    }
    static Value str(std::string v) { Value r = make(Kind::String); r.s = std::move(v); return r; }
    static Value object(ObjectPtr o) { Value r = make(Kind::Object); r.obj = std::move(o); return r; }
    // A 2-D array rows x cols with lower bounds 1, all elements Single.
    static Value matrix(const std::vector<std::pair<double, double>>& rows);

    bool isMissing() const { return kind == Kind::Missing || kind == Kind::Empty; }
    bool toInt(int32_t& out) const;
    bool toDouble(double& out) const;
    bool toBool(bool& out) const;
    bool toString(std::string& out) const;
    // 2-D element access, 0-based offsets from the lower bounds.
    const Value* at(int32_t r, int32_t c) const;

private:
    static Value make(Kind k) { Value v; v.kind = k; return v; }
};

}  // namespace scriv::hostsim
