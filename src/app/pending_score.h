// The score offered for registration: the best score of the run not registered yet, kept in a
// guarded counter that is built with the program's other static objects.
#pragma once

#include "engine/guarded_counter.h"

GuardedCounter& pendingScore();
