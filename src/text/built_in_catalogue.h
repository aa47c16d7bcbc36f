// The catalogue string built into the program: 82 "|key|<key>|str|<text>" records in English.
#pragma once

extern const char builtInCatalogue[];
