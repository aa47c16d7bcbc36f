// Numeric ids of the resources embedded in the program, shared by the resource script and the code.
// Generated asset files are named after their type and id (rcdata_247.bin, wave_362.wav,
// bitmap_139.bmp, icon_341.ico); the native build reads the same files from the asset folder.
#pragma once

#define IDR_MAIN_MENU 128
#define IDI_MAIN_ICON 341

// Dialog templates and their controls.
#define IDD_INFO_TEXT 129
#define IDD_REGISTER_QUESTION 135
#define IDC_INFO_TEXT 1007
#define IDC_QUESTION_TEXT 1009
#define IDC_QUESTION_YES 6
#define IDC_QUESTION_NO 7

// Palette bitmaps.
#define IDB_PALETTE_PLAY 139
#define IDB_PALETTE_TITLE 140
#define IDB_PALETTE_INTERLUDE 141

// Run-length image resources (RCDATA).
#define IDR_DIGITS 247
#define IDR_SPARK 248
#define IDR_HERO 249
#define IDR_BUBBLES 250
#define IDR_PLATFORMS 253
#define IDR_HARPOON 254
#define IDR_PLAY_BACKDROP 255
#define IDR_LADDER 256
#define IDR_ITEMS 257
#define IDR_INTERLUDE_BACKDROPS 258
#define IDR_POINTERS 259
#define IDR_TITLE_BACKDROP 260
#define IDR_FONT 261

// The song (RCDATA, a Standard MIDI File).
#define IDR_SONG 271

// Sound effects ("WAVE").
#define IDW_FIRE 362
#define IDW_FANFARE 365
#define IDW_HIT 366
#define IDW_POP 367
#define IDW_BOUNCE 368
#define IDW_GLASS 369

// Command ids shared by the menu, the buttons and the game.
#define CMD_NEW_GAME 40001
#define CMD_INFO_GAMERULES 40002
#define CMD_INFO_MAKER 40006
#define CMD_REGISTER 40007
#define CMD_MAKER_WEB 40010
#define CMD_QUIT 40024
#define CMD_START_GAME 40028
#define CMD_INFO_COMPETITION 40030
#define CMD_SEND_GAME 40031
#define CMD_MUSIC_ON 40032
#define CMD_MUSIC_OFF 40033
#define CMD_SOUND_ON 40034
#define CMD_SOUND_OFF 40035
