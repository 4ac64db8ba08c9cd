// What the construction engine needs of the view before the view is built:
// the tool and hover state it reads, and the services listed at the top of
// view.h, each answering plainly.
#include "view/create_entries.h"





void set_text_focus(GeomObject*) {}

