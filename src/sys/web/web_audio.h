// The page's sound as the back ends of the sound output and MIDI stream seams reach it: the
// functions of web_audio.js, which keeps one Web Audio context for both.
#pragma once

#include <cstdint>

extern "C" {
// 1 when the page has Web Audio, 0 where the browser has none. The context itself is made on the
// player's first key, click or touch: what is played before that is not heard.
int web_audio_open();
// A decoded buffer of interleaved PCM samples; its number, or -1 when it cannot be made.
int web_audio_make_sound(int channels, int rate, int bits, const uint8_t* samples, int frames);
// A voice of a sound with its own volume and pan; freed with web_audio_free_voice.
int web_audio_make_voice(int sound);
void web_audio_free_voice(int voice);
// Volume and pan in hundredths of a decibel.
void web_audio_set_levels(int voice, int volume, int pan);
// Plays the voice once from its start unless it is sounding.
void web_audio_play(int voice);
int web_audio_playing(int voice);
// Plays a whole WAVE file through the page's plain audio player, cutting the one before.
void web_audio_play_file(const uint8_t* bytes, int size);
// The song rendered at build time, from its start, looped after loopSeconds (0: all of it).
void web_song_start(double loopSeconds);
void web_song_stop();
}
