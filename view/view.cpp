// The figure view.
#include "view/view.h"
