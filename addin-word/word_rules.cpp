#include "word_rules.h"

namespace lexink {

std::optional<int> MajorVersionOf(const std::string& version) {
    size_t i = 0;
    while (i < version.size() && version[i] == ' ') ++i;
    if (i >= version.size() || version[i] < '0' || version[i] > '9') return std::nullopt;
    long n = 0;
    for (; i < version.size() && version[i] >= '0' && version[i] <= '9'; ++i) {
        n = n * 10 + (version[i] - '0');
        if (n > 100000) return std::nullopt;
    }
    return static_cast<int>(n);
}

bool ProtectionRefusesInk(long protectionType) { return protectionType == 1 || protectionType == 2; }

bool ViewSwitchedToPrintLayout(long viewType) {
    return viewType == kViewNormal || viewType == kViewOutline || viewType == kViewMaster;
}

long LastGoodViewAfterStart(std::optional<long> viewRead) {
    if (!viewRead || ViewSwitchedToPrintLayout(*viewRead) || *viewRead == kViewUnread) return kViewPrintLayout;
    return *viewRead;
}

ViewGuardAction GuardView(long viewRead) {
    if (viewRead == kViewUnread) return ViewGuardAction::Nothing;
    if (ViewSwitchedToPrintLayout(viewRead) || viewRead == kViewPrintPreview) return ViewGuardAction::TakeBack;
    return ViewGuardAction::RecordAsGood;
}

}  // namespace lexink
