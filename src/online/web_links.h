// Opening the maker's web pages in the user's browser (over the browser seam, with the
// HTTP library's address canonicalisation where it has one).
#pragma once

#include <cstdint>

// Opens the address; when no browser starts, says so in a message box and goes on.
void openBrowser(const char* address);

// Asks the web site, through the browser, to mail the game from sender to recipient.
void sendGameToFriend(int32_t gameId, const char* sender, const char* recipient);

// Opens the member's page, logged in with the name and password typed in the registration dialog.
void openMemberPage(int32_t gameId, const char* userName, const char* password);
