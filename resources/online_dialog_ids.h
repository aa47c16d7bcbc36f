// Ids of the two online dialogs and their controls, shared by resources/online_dialogs.rc and the
// dialog procedures.
#pragma once

#define IDD_REGISTRATION 131
#define IDC_REG_NEW_USER 1002
#define IDC_REG_USER_NAME 1003
#define IDC_REG_PASSWORD 1004
#define IDC_REG_USER_GROUP 1006
#define IDC_REG_PASSWORD_GROUP 1008
#define IDC_REG_BODY 1010

#define IDD_SEND_GAME 380
#define IDC_SEND_SENDER 1014
#define IDC_SEND_SENDER_GROUP 1015
#define IDC_SEND_RECIPIENT_GROUP 1016
#define IDC_SEND_RECIPIENT 1017
#define IDC_SEND_BODY 1019
