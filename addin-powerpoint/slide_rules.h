// PowerPoint's rules over the add-in core's shape interfaces, without the object model: the
// version, and the searches for ink over the slides of a presentation.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host_model.h"

namespace slideink {

// The integer before the first "." of Application.Version ("8.0" -> 8); nullopt when the text
// does not start with a digit.
std::optional<int> MajorVersionOf(const std::string& version);

// A shape found on a slide: the slide's index (1-based) and the shape.
struct SlideShape {
    long slide = 0;
    inkcore::ShapePtr shape;
};

// slides[k] is the shape collection of slide k + 1. Slides in order, each slide's shapes from
// the last to the first: the first top-level shape whose name equals name.
SlideShape FindOnSlides(const std::vector<inkcore::CollectionPtr>& slides, const std::string& name);

// The name of the top-level shape that holds name: the shape itself, or the group (type 6) in
// which name lies at any depth; the first hit in the order of FindOnSlides. Empty when none.
std::string FindTopInkName(const std::vector<inkcore::CollectionPtr>& slides, const std::string& name);

}  // namespace slideink
