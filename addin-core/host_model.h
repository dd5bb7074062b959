// What the add-in core asks of a host document, as small interfaces. Every call may fail: a
// failed read gives nullopt (or null), a failed write or action gives false, and the caller
// skips the step and goes on, keeping whatever value it held before.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ink_types.h"

namespace inkcore {

// Line properties of an ink shape, in the order shape building sets them.
enum class LineProp {
    ForeColorRGB,
    Weight,
    Transparency,
    BeginArrowheadStyle,
    BeginArrowheadLength,
    BeginArrowheadWidth,
    EndArrowheadLength,
    EndArrowheadStyle,
    EndArrowheadWidth,
};

inline constexpr long kShapeTypeGroup = 6;

class HostShape {
public:
    virtual ~HostShape() = default;
    virtual std::optional<std::string> Name() = 0;
    virtual bool SetName(const std::string& name) = 0;
    virtual std::optional<long> Type() = 0;
    virtual std::optional<bool> Visible() = 0;
    virtual bool SetVisible(bool visible) = 0;
    virtual std::optional<long> GroupItemCount() = 0;
    virtual std::unique_ptr<HostShape> GroupItem(long index) = 0;  // 1-based
    virtual std::optional<PointList> Vertices() = 0;
    virtual bool SetLine(LineProp prop, double value) = 0;
    virtual bool Delete() = 0;
};
using ShapePtr = std::unique_ptr<HostShape>;

class ShapeCollection {
public:
    virtual ~ShapeCollection() = default;
    virtual std::optional<long> Count() = 0;
    virtual ShapePtr Item(long index) = 0;  // 1-based
    virtual ShapePtr ItemByName(const std::string& name) = 0;
    virtual ShapePtr AddPolyline(const PointList& points) = 0;
    virtual ShapePtr Group(const std::vector<std::string>& names) = 0;
};
using CollectionPtr = std::unique_ptr<ShapeCollection>;

// The document's custom properties.
class PropertyStore {
public:
    virtual ~PropertyStore() = default;
    virtual std::optional<long> Count() = 0;
    virtual std::optional<std::string> NameAt(long index) = 0;  // 1-based
    virtual std::optional<std::string> Value(const std::string& name) = 0;
    virtual bool SetValue(const std::string& name, const std::string& value) = 0;
    // A string property (type 4), not linked to content, with the empty value.
    virtual bool AddString(const std::string& name) = 0;
};

// Reads a list property: by index from 1 to the count, the first whose name matches is read by
// name. When none matches and create is set, the property is added with the empty value.
// Missing (or unreadable) reads as the empty string.
std::string ReadListProperty(PropertyStore* store, const std::string& name, bool create);
// The same, but nullopt when the properties could not be read (as opposed to missing): a list
// that could not be read must not be written back in a changed or empty form.
std::optional<std::string> TryReadListProperty(PropertyStore* store, const std::string& name,
                                               bool create);

bool IsGroup(HostShape& shape);

}  // namespace inkcore
