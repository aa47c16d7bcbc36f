// Sending a score registration to the score server over the HTTP seam.
#pragma once

#include "online/registration_request.h"
#include "sys/http_client.h"

// Makes sure of the computer identity, connects to the score server, posts the request and
// disconnects. 0 when the server registered the score, -1 when the connection could not be
// opened, -2 otherwise; the request holds the answer or the failure either way.
int registerScore(RegistrationRequest& request);

// Posts the registration on the open connection and reads the reply, at most kMaxReply bytes,
// into the request. 1 when the result code is 0.
int postRegistration(sys::HttpClient& http, RegistrationRequest& request);
