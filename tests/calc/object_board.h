// Objects made in place for the value tests, with their value records and
// parents; they live as long as the board.
#pragma once

#include <deque>
#include <vector>

#include "figure/figure.h"

struct ObjectBoard {
    std::deque<GeomObject> objects;
    std::deque<std::vector<ValueRecord>> records;
    std::deque<std::vector<GeomObject*>> parent_lists;

    // An object of the type code with these records and parents.
    GeomObject* make(int16_t type, std::vector<ValueRecord> values, std::vector<GeomObject*> parents = {}) {
        GeomObject& o = objects.emplace_back();
        o.type = &object_types[type - 1];
        records.push_back(std::move(values));
        o.values = records.back().data();
        o.value_count = static_cast<int16_t>(records.back().size());
        parent_lists.push_back(std::move(parents));
        o.parents = parent_lists.back().data();
        o.parent_count = static_cast<int16_t>(parent_lists.back().size());
        return &o;
    }
};
