// The add-in core's host interfaces over an Office object model reached late-bound: shapes
// (Name, Type, Visible, GroupItems, Vertices or Nodes, Line, Delete), a Shapes collection
// (Count, Item, AddPolyline, Range(names).Group) and CustomDocumentProperties. Every failed
// call reads as nullopt or null, or returns false.
#pragma once

#include "automation.h"
#include "host_model.h"

namespace inkcore::com {

// How a host reports a polyline's vertices: Word and Excel through Vertices (an n x 2 array),
// PowerPoint through Nodes.Item(k).Points.
enum class VertexSource { Vertices, Nodes };

class AutoShape : public HostShape {
public:
    AutoShape(Auto shape, VertexSource vertices) : obj_(std::move(shape)), vertices_(vertices) {}
    std::optional<std::string> Name() override;
    bool SetName(const std::string& name) override;
    std::optional<long> Type() override;
    std::optional<bool> Visible() override;
    bool SetVisible(bool visible) override;
    std::optional<long> GroupItemCount() override;
    ShapePtr GroupItem(long index) override;
    std::optional<PointList> Vertices() override;
    bool SetLine(LineProp prop, double value) override;
    bool Delete() override;
    const Auto& Object() const { return obj_; }

private:
    Auto obj_;
    VertexSource vertices_;
};

class AutoShapes : public ShapeCollection {
public:
    AutoShapes(Auto shapes, VertexSource vertices) : obj_(std::move(shapes)), vertices_(vertices) {}
    std::optional<long> Count() override;
    ShapePtr Item(long index) override;
    ShapePtr ItemByName(const std::string& name) override;
    ShapePtr AddPolyline(const PointList& points) override;
    ShapePtr Group(const std::vector<std::string>& names) override;

private:
    ShapePtr Wrap(Auto shape) const;
    Auto obj_;
    VertexSource vertices_;
};

class AutoProperties : public PropertyStore {
public:
    explicit AutoProperties(Auto props) : obj_(std::move(props)) {}
    std::optional<long> Count() override;
    std::optional<std::string> NameAt(long index) override;
    std::optional<std::string> Value(const std::string& name) override;
    bool SetValue(const std::string& name, const std::string& value) override;
    bool AddString(const std::string& name) override;

private:
    Auto obj_;
};

// An n x 2 array of singles, bounds 1..n and 1..2, as a polyline's points are passed.
Variant PointsArray(const PointList& points);
// A one-dimensional array of strings (a Range of names).
Variant StringArray(const std::vector<std::string>& items);
// Reads an n x 2 (or 1 x 2 / 2-element) numeric array; nullopt when the value is not one.
std::optional<PointList> ReadPointsArray(const Variant& v);

}  // namespace inkcore::com
