#include "host_model.h"

#include "ink_host.h"
#include "messages.h"

namespace inkcore {

std::optional<std::string> TryReadListProperty(PropertyStore* store, const std::string& name,
                                               bool create) {
    if (store == nullptr) return std::nullopt;
    std::optional<long> n = store->Count();
    if (!n) return std::nullopt;
    for (long i = 1; i <= *n; ++i) {
        auto pn = store->NameAt(i);
        // A name that cannot be read may be this list: creating it now would replace it.
        if (!pn) return std::nullopt;
        if (*pn == name) return store->Value(name);
    }
    if (create) store->AddString(name);
    return std::string();
}

std::string ReadListProperty(PropertyStore* store, const std::string& name, bool create) {
    return TryReadListProperty(store, name, create).value_or(std::string());
}

bool IsGroup(HostShape& shape) { return shape.Type().value_or(0) == kShapeTypeGroup; }

const HostTraits kWordTraits{
    .name = "Word",
    .redoList = true,
    .undoQuestion = msg::kConfirmRemove,
    .redoNotAvailable = nullptr,
    .sweepSwitchesScreenUpdating = true,
    .erasePageTest = true,
    .eraseKeepsCaret = true,
    .eraseNeedsUnflaggedRecord = true,
    .eraseAfterDotHandling = true,
    .inkAlwaysCommitsErase = false,
    .minInkPoints = 1,
    .dotStyle = DotStyle::Standard,
};

const HostTraits kExcelTraits{
    .name = "Excel",
    .redoList = false,
    .undoQuestion = msg::kConfirmDeleteExcel,
    .redoNotAvailable = msg::kRedoNotAvailableExcel,
    .sweepSwitchesScreenUpdating = false,
    .erasePageTest = false,
    .eraseKeepsCaret = false,
    .eraseNeedsUnflaggedRecord = false,
    .eraseAfterDotHandling = false,
    .inkAlwaysCommitsErase = false,
    .minInkPoints = 1,
    .dotStyle = DotStyle::Excel,
};

const HostTraits kPowerPointTraits{
    .name = "PowerPoint",
    .redoList = false,
    .undoQuestion = msg::kConfirmDeletePowerPoint,
    .redoNotAvailable = msg::kRedoNotAvailablePowerPoint,
    .sweepSwitchesScreenUpdating = false,
    .erasePageTest = false,
    .eraseKeepsCaret = false,
    .eraseNeedsUnflaggedRecord = false,
    .eraseAfterDotHandling = false,
    .inkAlwaysCommitsErase = true,
    .minInkPoints = 2,
    .dotStyle = DotStyle::Standard,
};

}  // namespace inkcore
