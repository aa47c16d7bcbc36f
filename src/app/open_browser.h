// Opens a web address in the user's browser.
#pragma once

void openBrowser(const char* address);
