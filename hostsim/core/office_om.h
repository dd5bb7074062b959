// Object classes shared by the hosts: shapes and their collections, line formats, custom
// document properties, command bars, add-ins.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host.h"

namespace scriv::hostsim {

template <class T>
Member member(std::string name, int kinds, std::function<Value(T&, Call&)> f,
              std::vector<std::string> params = {}, int minVersion = 0) {
    return Member{std::move(name), kinds,
                  std::move(params),
                  [f](Object& o, Call& c) { return f(static_cast<T&>(o), c); }, minVersion};
}

// Office's collection errors.
[[noreturn]] void failNoMember();
[[noreturn]] void failDeleted();
[[noreturn]] void failBadValue();

class DocObject : public Object {
public:
    DocObject(Host& h, std::shared_ptr<Document> d) : Object(h.session), host(h), doc_(d) {}
    Host& host;
    Document& doc() const;      // fails when the document was closed
    std::shared_ptr<Document> docPtr() const { return doc_.lock(); }

private:
    std::weak_ptr<Document> doc_;
};

// A shape, found again by its id at every call (so undo brings its objects back).
class ShapeObject : public DocObject {
public:
    ShapeObject(Host& h, std::shared_ptr<Document> d, int id) : DocObject(h, d), id(id) {}
    const ClassInfo& info() const override;
    ShapePtr shape() const;
    int id;
};

class ShapesObject : public DocObject {
public:
    ShapesObject(Host& h, std::shared_ptr<Document> d, int surface)
        : DocObject(h, d), surface(surface) {}
    const ClassInfo& info() const override;
    std::vector<Value> items() override;
    std::vector<ShapePtr>& list() const;
    int surface;
};

class ShapeRangeObject : public DocObject {
public:
    ShapeRangeObject(Host& h, std::shared_ptr<Document> d, std::vector<int> ids)
        : DocObject(h, d), ids(std::move(ids)) {}
    const ClassInfo& info() const override;
    std::vector<Value> items() override;
    std::vector<int> ids;
};

class GroupItemsObject : public DocObject {
public:
    GroupItemsObject(Host& h, std::shared_ptr<Document> d, int id) : DocObject(h, d), id(id) {}
    const ClassInfo& info() const override;
    std::vector<Value> items() override;
    int id;
};

class LineObject : public DocObject {
public:
    LineObject(Host& h, std::shared_ptr<Document> d, int id) : DocObject(h, d), id(id) {}
    const ClassInfo& info() const override;
    int id;
};

class ColorObject : public DocObject {
public:
    ColorObject(Host& h, std::shared_ptr<Document> d, int id) : DocObject(h, d), id(id) {}
    const ClassInfo& info() const override;
    int id;
};

class NodesObject : public DocObject {
public:
    NodesObject(Host& h, std::shared_ptr<Document> d, int id) : DocObject(h, d), id(id) {}
    const ClassInfo& info() const override;
    int id;
};

class NodeObject : public DocObject {
public:
    NodeObject(Host& h, std::shared_ptr<Document> d, int id, int index)
        : DocObject(h, d), id(id), index(index) {}
    const ClassInfo& info() const override;
    int id, index;
};

class PropertiesObject : public DocObject {
public:
    using DocObject::DocObject;
    const ClassInfo& info() const override;
    std::vector<Value> items() override;
};

class PropertyObject : public DocObject {
public:
    PropertyObject(Host& h, std::shared_ptr<Document> d, std::string name)
        : DocObject(h, d), name(std::move(name)) {}
    const ClassInfo& info() const override;
    CustomProperty& prop() const;
    std::string name;
};

class CommandBarsObject : public Object {
public:
    explicit CommandBarsObject(Host& h) : Object(h.session), host(h) {}
    const ClassInfo& info() const override;
    std::vector<Value> items() override;
    Host& host;
};

class CommandBarObject : public Object {
public:
    CommandBarObject(Host& h, std::string name) : Object(h.session), host(h), name(std::move(name)) {}
    const ClassInfo& info() const override;
    CommandBarEntry& bar() const;
    Host& host;
    std::string name;
};

class ControlsObject : public CommandBarObject {
public:
    using CommandBarObject::CommandBarObject;
    const ClassInfo& info() const override;
};

class ControlObject : public CommandBarObject {
public:
    ControlObject(Host& h, std::string name, int index) : CommandBarObject(h, name), index(index) {}
    const ClassInfo& info() const override;
    int index;
};

class AddInsObject : public Object {
public:
    explicit AddInsObject(Host& h) : Object(h.session), host(h) {}
    const ClassInfo& info() const override;
    std::vector<Value> items() override;
    Host& host;
};

class AddInObject : public Object {
public:
    AddInObject(Host& h, std::string name) : Object(h.session), host(h), name(std::move(name)) {}
    const ClassInfo& info() const override;
    AddInEntry& entry() const;
    Host& host;
    std::string name;
};

// Polyline points from a SafeArrayOfPoints value (n x 2 numbers).
std::vector<Point> pointsOf(const Value& v);
// Shapes named by Range's argument: a name, an index, or an array of them.
std::vector<int> rangeIds(Document& d, std::vector<ShapePtr>& list, const Value& index);
ShapePtr itemOf(std::vector<ShapePtr>& list, const Value& index);
ShapePtr topOf(const ShapePtr& s);
Value shapeValue(Host& h, const std::shared_ptr<Document>& d, const ShapePtr& s);
// Excel: the cell under a shape's top-left or bottom-right corner.
Value excelCellOf(Host& h, const std::shared_ptr<Document>& d, const ShapePtr& s, bool bottomRight);

}  // namespace scriv::hostsim
