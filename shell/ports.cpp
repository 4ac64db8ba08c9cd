// Ports: the screen port's coordinates are the screen's.
#include "toolbox.h"

Point global_to_local(Point p) { return p; }
Point local_to_global(Point p) { return p; }
