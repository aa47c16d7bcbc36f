// The resources as the browser program looks them up while it runs its own main loop: the ones
// compiled in (sys/embedded), each lookup first handing the page back to the browser when the
// program has kept the main thread for longer than a task of a page should (web_clock.h). The
// start-up decodes its pictures and sounds one after the other, each after looking it up, so its
// work reaches the browser as many short tasks instead of one long one that would hold back the
// page's input and drawing.
#pragma once

#include "sys/resources.h"

namespace sys {

// Put in place with install<Resources>() before the program starts.
Resources& pacedResources();

}  // namespace sys
