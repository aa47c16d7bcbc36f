// Sending a score registration to the score server (the Win32 layer: WinInet).
#pragma once

#include "online/registration_request.h"

// Makes sure of the computer identity, opens the Internet layer, posts the request and closes the
// layer. 0 when the server registered the score, -1 when the layer could not be opened, -2
// otherwise; the request holds the answer or the failure either way.
int registerScore(RegistrationRequest& request);

// Posts the registration on the open connection and reads the reply into the request. 1 when the
// result code is 0.
int postRegistration(RegistrationRequest& request);
