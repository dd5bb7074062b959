// Word's version, view and protection rules, without the object model.
#pragma once

#include <optional>
#include <string>

namespace lexink {

// ActiveWindow.View.Type values.
inline constexpr long kViewNormal = 1;
inline constexpr long kViewOutline = 2;
inline constexpr long kViewPrintLayout = 3;
inline constexpr long kViewPrintPreview = 4;
inline constexpr long kViewMaster = 5;
// Preset before reading the view type: still there afterwards means the read failed.
inline constexpr long kViewUnread = -100;

// The integer before the first "." of Application.Version ("8.0" -> 8, "10" -> 10); nullopt
// when the text does not start with a digit.
std::optional<int> MajorVersionOf(const std::string& version);

// ProtectionType 1 (comments only) and 2 (form fields only) refuse ink.
bool ProtectionRefusesInk(long protectionType);

// Normal, outline and master document views are switched to print layout for inking.
bool ViewSwitchedToPrintLayout(long viewType);

// The last good view after the start's switch: the view read, or print layout when it is still
// one that cannot take ink (or could not be read).
long LastGoodViewAfterStart(std::optional<long> viewRead);

// Decision of the view guard for the view type read this turn (kViewUnread when the read failed).
enum class ViewGuardAction {
    Nothing,       // read failed
    TakeBack,      // set the last good view back (with the message when the document is the same)
    RecordAsGood,  // the view can take ink: it becomes the last good view
};
ViewGuardAction GuardView(long viewRead);

// Word 97 and earlier place ink through the scribble and show a shape with GoTo.
inline bool UsesScribble(int majorVersion) { return majorVersion <= 8; }

// Selection.GoTo What values and the Information type of the page number.
inline constexpr long kGoToBookmark = -1;
inline constexpr long kGoToObject = 9;
inline constexpr long kInfoActiveEndPageNumber = 3;
inline constexpr const char* kCaretBookmark = "BeforeScratchErase";

// RelativeVerticalPosition of ink over paper (relative to the page).
inline constexpr long kRelativeToPage = 1;

}  // namespace lexink
