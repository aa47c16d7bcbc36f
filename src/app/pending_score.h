// The score offered for registration: the best score of the run not registered yet, kept in a
// guarded counter that is built with the program's other static objects, and the replay of the
// game that made it, which the registration sends along.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/guarded_counter.h"

GuardedCounter& pendingScore();
std::vector<uint8_t>& pendingReplay();
