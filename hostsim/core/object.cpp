#include "object.h"

#include <algorithm>
#include <cctype>

namespace scriv::hostsim {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool iequals(const std::string& a, const std::string& b) { return lower(a) == lower(b); }

void fail(int32_t scode, std::string description) {
    throw HostError{scode, std::move(description), false};
}

void failPlain(int32_t hresult) { throw HostError{hresult, {}, true}; }

static const Value kMissing = Value::missing();

const Value& Call::arg(size_t k) const { return k < args.size() ? args[k] : kMissing; }

int32_t Call::intArg(size_t k) const {
    if (!has(k)) failPlain(hr::kParamNotOptional);
    int32_t v;
    if (!arg(k).toInt(v)) failPlain(hr::kTypeMismatch);
    return v;
}

int32_t Call::intArg(size_t k, int32_t dflt) const { return has(k) ? intArg(k) : dflt; }

double Call::doubleArg(size_t k) const {
    if (!has(k)) failPlain(hr::kParamNotOptional);
    double v;
    if (!arg(k).toDouble(v)) failPlain(hr::kTypeMismatch);
    return v;
}

bool Call::boolArg(size_t k, bool dflt) const {
    if (!has(k)) return dflt;
    bool v;
    if (!arg(k).toBool(v)) failPlain(hr::kTypeMismatch);
    return v;
}

std::string Call::strArg(size_t k) const {
    if (!has(k)) failPlain(hr::kParamNotOptional);
    std::string v;
    if (!arg(k).toString(v)) failPlain(hr::kTypeMismatch);
    return v;
}

int32_t Call::putInt() const {
    int32_t v;
    if (!put.toInt(v)) failPlain(hr::kTypeMismatch);
    return v;
}

double Call::putDouble() const {
    double v;
    if (!put.toDouble(v)) failPlain(hr::kTypeMismatch);
    return v;
}

bool Call::putBool() const {
    bool v;
    if (!put.toBool(v)) failPlain(hr::kTypeMismatch);
    return v;
}

std::string Call::putStr() const {
    std::string v;
    if (!put.toString(v)) failPlain(hr::kTypeMismatch);
    return v;
}

int ClassInfo::find(const std::string& n) const {
    for (size_t k = 0; k < members.size(); ++k)
        if (iequals(members[k].name, n)) return static_cast<int>(k);
    return -1;
}

std::string RecordedCall::text() const {
    const char* k = kind & kMethod ? "call" : (kind & (kPut | kPutRef)) ? "put" : "get";
    return std::string(k) + " " + cls + "." + member;
}

std::string describe(const Value& v) {
    switch (v.kind) {
        case Value::Kind::Missing: return "<missing>";
        case Value::Kind::Empty: return "Empty";
        case Value::Kind::Null: return "Null";
        case Value::Kind::Object: return v.obj ? "<" + v.obj->info().name + ">" : "Nothing";
        case Value::Kind::String: return "\"" + v.s + "\"";
        case Value::Kind::Array: {
            std::string s = "<array";
            for (size_t k = 0; k < v.dims.size(); ++k) s += (k ? "x" : " ") + std::to_string(v.dims[k].count);
            return s + ">";
        }
        default: {
            std::string s;
            v.toString(s);
            return s;
        }
    }
}

void Session::setFault(const std::string& member, Fault f) { faults[lower(member)] = f; }

Value Session::invoke(Object& obj, int32_t dispid, Call& call) {
    const ClassInfo& ci = obj.info();
    int index = -1;
    if (dispid == kDispidValue) {
        index = ci.find(ci.defaultMember);
        if (index < 0) failPlain(hr::kMemberNotFound);
    } else {
        index = dispid - 1;
        if (index < 0 || index >= static_cast<int>(ci.members.size()))
            failPlain(hr::kMemberNotFound);
    }
    const Member& m = ci.members[index];
    // A get of an indexed property may come as a method call (VB does both).
    int kind = call.kind;
    if ((kind & (kMethod | kGet)) == (kMethod | kGet)) kind = (m.kinds & kGet) ? kGet : kMethod;
    if (!(m.kinds & kind) && !((kind & kPutRef) && (m.kinds & kPut)) &&
        !((kind & kMethod) && (m.kinds & kGet)))
        failPlain(hr::kMemberNotFound);
    if (m.minVersion > version) failPlain(hr::kMemberNotFound);
    call.kind = kind;
    call.session = this;
    if (ci.unrecorded) return m.fn(obj, call);
    if (recording) {
        std::string a;
        size_t last = call.args.size();
        while (last > 0 && call.args[last - 1].kind == Value::Kind::Missing) --last;
        if (last > 0) {
            a = "(";
            for (size_t k = 0; k < last; ++k) a += (k ? ", " : "") + describe(call.args[k]);
            a += ")";
        }
        if (kind & (kPut | kPutRef)) a += " = " + describe(call.put);
        calls.push_back({ci.name, m.name, kind, a});
    }
    auto f = faults.find(lower(ci.name + "." + m.name));
    if (f != faults.end()) {
        Fault& ft = f->second;
        ++ft.calls;
        if (ft.nth == 0 || ft.calls == ft.nth) fail(ft.scode, ft.description);
    }
    return m.fn(obj, call);
}

Value Session::invokeByName(Object& obj, const std::string& name, Call& call) {
    int index = obj.info().find(name);
    if (index < 0) failPlain(hr::kUnknownName);
    return invoke(obj, dispidOf(index), call);
}

static Value doCall(const ObjectPtr& o, const std::string& name, int kind, std::vector<Value> args,
                    Value putv = {}) {
    if (!o) failPlain(hr::kFail);
    Call c;
    c.kind = kind;
    c.args = std::move(args);
    c.put = std::move(putv);
    return o->session().invokeByName(*o, name, c);
}

Value get(const ObjectPtr& o, const std::string& name, std::vector<Value> args) {
    return doCall(o, name, kGet | kMethod, std::move(args));
}

void put(const ObjectPtr& o, const std::string& name, Value v, std::vector<Value> args) {
    doCall(o, name, kPut, std::move(args), std::move(v));
}

Value call(const ObjectPtr& o, const std::string& name, std::vector<Value> args) {
    return doCall(o, name, kMethod | kGet, std::move(args));
}

ObjectPtr getObj(const ObjectPtr& o, const std::string& name, std::vector<Value> args) {
    Value v = get(o, name, std::move(args));
    if (v.kind != Value::Kind::Object || !v.obj) failPlain(hr::kTypeMismatch);
    return v.obj;
}

}  // namespace scriv::hostsim
