// The images of whole objects under a transformation (tool_transformation
// itself is in view/operations.h).
//
// The methods of "Traslación", "Simetría axial", "Simetría", "Rotación",
// "Homotecia" and "Inversión" map one point. Any other object is mapped
// through the points that define it: each becomes a point of the
// transformation kind, made in an auxiliary construction of that kind, and
// the image is an object of the source's own kind and method built from
// those points, so it follows its source whenever anything moves.
#pragma once

#include <cstdint>

struct GeomObject;

// The transformation's own parents, as they were picked: the vector, the
// mirror (with the side or axis byte of its pick) or the centre, and the
// number of a rotation or dilation (null for the others).
struct TransformParents {
    GeomObject* object;
    uint8_t selector;
    GeomObject* number;
};

// The image of source (any transformable type but the point) under the
// current kind, a transformation:
//   - a line not built by "Recta" (a parallel, perpendicular or bisector):
//     the line through the images of two hidden points on it, at its base
//     point minus and plus its direction;
//   - otherwise an object of source's kind and method through the images
//     of its parents (each with its parent's display bytes, shown when the
//     parent is a shown final object, hidden otherwise); a line, ray or
//     circle given by one point takes the two-point method, its second
//     point the hidden image of a hidden point on source.
// The image gets source's display bytes and is computed at once. Null when
// source is refused (a parent that is no point, or an auxiliary
// construction already open) or a creation fails; the objects made until
// then stay. Afterwards the transformation is the current kind again,
// Figure.picked is empty and no auxiliary construction is open.
GeomObject* build_transformed_object(GeomObject* source, const TransformParents& by);
