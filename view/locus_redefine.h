// Loci and redefinition: the dependency chain from one object to another
// that a locus keeps as its parents, keeping every locus on its chain, and
// the state of the redefinition tool between its two clicks (the two
// drivers are in view/operations.h).
#pragma once

#include <cstdint>

struct GeomObject;

// ------------------------------------------------------ redefinition state

// The redefinition tool between its two clicks.
struct RedefineState {
    // Non-zero while the tool waits for the point to redefine; 0 while it
    // waits for the point's new definition (built in an auxiliary
    // construction of the point kind chosen, or, with transfer set, an
    // existing point).
    uint8_t waiting_for_point = 255;
    uint8_t transfer;  // the new definition is an existing point
    // The point the second click redefines; an object of the current figure
    // while waiting_for_point is 0.
    GeomObject* point;
};
extern RedefineState redefinition;

// ------------------------------------------------------ dependency chains

// The objects through which end depends on start: the figure's `picked`
// list becomes start, then in storage order every object that depends on
// start and on which end depends, then end; their number. 0, with `picked`
// untouched, when end does not come after start or does not depend on it
// (and with `picked` empty when the list could not grow). Flags 0x0F are
// clear on every object afterwards.
int16_t mark_dependents_until(GeomObject* start, GeomObject* end);

// Gives every locus the chain from its driving point (first parent) to its
// traced object (last parent) as it now is; a locus whose traced object no
// longer depends on its driving point is deleted with its dependents. A
// locus keeps its parents when the memory for the new ones cannot be had.
// Every locus is recomputed afterwards.
void locus_refresh_parents();
