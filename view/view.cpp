// The figure view.
#include "view.h"
