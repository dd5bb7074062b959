#include "word_fixture.h"

namespace e2e {

using namespace hostsim_test;
namespace st = scriv::testing;

Registration::Registration() { ok_ = Regsvr32(L"\"" + exeDir() + L"\\Lexink.dll\"") == 0; }
Registration::~Registration() { Regsvr32(L"/u \"" + exeDir() + L"\\Lexink.dll\""); }

bool WordSession::Start(const wchar_t* version) {
    if (!host.start(std::wstring(L"--host word --version ") + version)) return false;
    app = host.app;
    ctl = host.control;
    ctl.call(L"ClearBoxes");
    return app && ctl;
}

void WordSession::Stop() {
    if (ctl && Running()) {
        ctl.put(L"Flag", Var(false), {Var(L"bStart")});
        WaitFor([&] { return !Running(); }, 3000);
    }
    st::ReleaseAllButtons();
    app = Obj();
    ctl = Obj();
    host.stop();
}

json WordSession::Dump() {
    std::string s = ctl.call(L"Dump").value.toUtf8();
    return json::parse(s, nullptr, false);
}

json WordSession::ActiveDoc() {
    json d = Dump();
    if (d.is_discarded()) return json();
    for (auto& doc : d["documents"])
        if (doc["name"] == d["activeDocument"]) return doc;
    return json();
}

bool WordSession::Running() { return ctl.call(L"MacroRunning").value.toInt() != 0; }
bool WordSession::CanUndoScratch() { return ctl.call(L"Flag", {Var(L"bCanUndoScratch")}).value.toInt() != 0; }

std::wstring WordSession::Property(const wchar_t* name) {
    return app.obj(L"ActiveDocument").obj(L"CustomDocumentProperties").obj(L"Item", {Var(name)}).s(L"Value");
}

void WordSession::SetProperty(const wchar_t* name, const wchar_t* value) {
    Obj props = app.obj(L"ActiveDocument").obj(L"CustomDocumentProperties");
    props.call(L"Add", {}, {{L"Name", Var(name)}, {L"LinkToContent", Var(false)}, {L"Value", Var(value)},
                            {L"Type", Var(4)}});
}

POINT WordSession::PaneOrigin() {
    json d = Dump();
    for (auto& w : d["windows"])
        if (w["document"] == d["activeDocument"]) return {w["paneOrigin"][0], w["paneOrigin"][1]};
    return {0, 0};
}

SIZE WordSession::PaneSize() {
    json d = Dump();
    for (auto& w : d["windows"])
        if (w["document"] == d["activeDocument"]) return {w["paneSize"][0], w["paneSize"][1]};
    return {0, 0};
}

bool WordSession::StartInking() {
    if (ctl.put(L"Flag", Var(false), {Var(L"bCanUndoScratch")}) != S_OK) return false;
    if (!ctl.call(L"RunMacro", {Var(L"Annotate")}).ok()) return false;
    if (!WaitFor([&] { return CanUndoScratch(); })) return false;
    pumpFor(200);
    return true;
}

bool WordSession::StopInking(int ms) {
    ctl.put(L"Flag", Var(false), {Var(L"bStart")});
    return WaitFor([&] { return !Running(); }, ms);
}

bool WordSession::Draw(const std::vector<POINT>& path, std::string* why) {
    st::InputResult r = st::Drag(path);
    if (!r && why) *why = st::Describe(r);
    return static_cast<bool>(r);
}

bool WordSession::WaitForBatch(const std::wstring& before, int ms) {
    return WaitFor([&] { return Property(L"UndoAnnotateInk") != before; }, ms);
}

}  // namespace e2e
