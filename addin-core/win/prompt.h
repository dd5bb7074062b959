// The add-ins' message boxes and the MsgDialog prompt of the undo walk.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace inkcore {

namespace com {
class Auto;
}

// Control identifiers of MsgDialog.
enum : int {
    kIdMessage = 1000,
    kIdYesNext = 1001,
    kIdYesStop = 1002,
    kIdNoNext = 1003,
    kIdNoStop = 1004,
};

// The host application window's position and size in points (Word: Left, Top, Width, Height).
struct HostPlacement {
    double left, top, width, height;
};

// The application's Left, Top, Width and Height, when all four can be read.
std::optional<HostPlacement> PlacementOf(const com::Auto& application);

// MsgDialog, modal to owner: answer 1 Yes and Next, 2 Yes and Stop, 3 No and Next, 0 No and
// Stop or closed. Without a placement it is centred on the screen.
int AskInkAction(HWND owner, const std::string& question, std::optional<HostPlacement> host);

// "Korvel Scrivlet" message box with OK and no icon.
void ShowInkMessage(HWND owner, const std::string& text);
// "Korvel Scrivlet" question with Yes and No, the question icon and No as default; true on Yes.
bool AskYesNoQuestion(HWND owner, const std::string& text);

}  // namespace inkcore
