// Texts of the add-ins' message boxes (title kMessageTitle).
#pragma once

namespace inkcore::msg {

inline constexpr const char* kMessageTitle = "Korvel Scrivlet";

inline constexpr const char* kNoMoreInk = "Action not available. No more ink to remove.";
inline constexpr const char* kConfirmRemove = "Confirm to remove the selected ink?";
inline constexpr const char* kConfirmDeleteExcel =
    "Confirm to delete the selected ink?\r\n\r\nWARNING: You cannot undo this action in Excel.";
inline constexpr const char* kConfirmDeletePowerPoint =
    "Confirm to delete the selected ink?\r\n\r\nWARNING: You cannot undo this action in "
    "PowerPoint.";
inline constexpr const char* kNoRedo =
    "Action not available. Possible reasons are:\r\n\r\n (1)  No more ink to recover.\r\n (2)  "
    "You have created new ink.";
inline constexpr const char* kRedoNotAvailableExcel =
    "Action not available. Undo Remove is not available for Excel.";
inline constexpr const char* kRedoNotAvailablePowerPoint =
    "Action not available. Undo Remove is not available for PowerPoint.";
inline constexpr const char* kClearAll =
    "Caution: You are about to clear all annotation ink in this document. This operation is "
    "permanent and cannot be undone.\r\n\r\nConfirm to proceed?";
inline constexpr const char* kPurge =
    "Caution: You are about to purge all annotation undo/redo buffer for this document. This "
    "operation is permanent and cannot be undone.\r\n\r\nThis operation is typically used at the "
    "end of annotation prior to passing the document to a third party. Ink could still be "
    "removed using Selection Erase or Clear All.\r\n\r\nConfirm to proceed?";
inline constexpr const char* kNoScratchUndo =
    "Action not available. Possible reasons are:\r\n\r\n (1)  No selection erase to undo.\r\n "
    "(2)  You can only undo selection erase one level backwards.\r\n (3)  You have created new "
    "ink.";

// Word.
inline constexpr const char* kWordNoDocument = "Action not available. No document is open.";
inline constexpr const char* kWordProtected = "Action not available. This document is protected.";
inline constexpr const char* kWordPlainTextMail =
    "Action not available. You are writing a plain text e-mail. Please switch to either HTML "
    "Format or Rich Text Format.";
inline constexpr const char* kWordViewSwitch =
    "Action not available. If you intend to switch to this view, please turn off inking first.";
inline constexpr const char* kWordFlowModeOld =
    "Ink-over-Paper mode is not supported for versions prior to Microsoft Word XP. Ink-over-Text "
    "mode is assumed.\r\n\r\nTo avoid showing this warning message again, switch to "
    "Ink-over-Text mode from the floating toolbar.";

// Excel.
inline constexpr const char* kExcelNoWorkbook = "Action not available. No workbook is open.";
inline constexpr const char* kExcelNoSheet = "Action not available. No worksheet is open.";
inline constexpr const char* kExcelProtected = "Action not available. This worksheet is protected.";

// Excel and PowerPoint.
inline constexpr const char* kCloseBoxClicked =
    "You decided to close the window. Ink is therefore automatically turned off. Please proceed "
    "and try again.";

// PowerPoint.
inline constexpr const char* kPptNoPresentation = "Action not available. No presentation is open.";
inline constexpr const char* kPptNoSlide = "Action not available. No slide is open.";
inline constexpr const char* kPptNonInkableView =
    "Action not available. You have selected a non-inkable view. Please try again.";
inline constexpr const char* kPptOutOfSlide = "Ink that starts or ends out of slide space is discarded.";

}  // namespace inkcore::msg
