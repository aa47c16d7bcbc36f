"""The Linux program's sound heard from a PulseAudio null sink whose monitor is recorded: the song
through FluidSynth while music is on and silence when it is off; the effects when sound is on and
silence when it is off, switched with the menu commands' keys."""

import os
import time
import unittest

from native_harness import NativeTestCase
from native_play import NativePlayer
from pulse_recording import PulseRecording, loudest  # noqa: I100

AUDIBLE = 0.00316  # -50 dBFS
SILENT = 0.001


class NativeSoundTest(NativeTestCase):
    start_game_at_setup = False

    def setUp(self):
        super().setUp()
        self.pulse = PulseRecording(os.path.join(self.desktop.folder, "monitor.raw"))
        self.addCleanup(self.pulse.stop)
        self.desktop.start_game({"PULSE_SERVER": self.pulse.server,
                                 "SDL_AUDIODRIVER": "pulseaudio"})

    def listen(self, seconds, action=None):
        """The loudest 20 ms of what is played over the next seconds (while action runs)."""
        start = self.pulse.mark()
        if action:
            action()
        time.sleep(seconds)
        return loudest(self.pulse.samples(start, self.pulse.mark()))

    def test_music_and_effects_are_heard_when_on_and_silent_when_off(self):
        desktop = self.desktop
        desktop.wait_scene("title")
        # The song plays on the title once the sound font has loaded.
        self.assertGreater(self.listen(4), AUDIBLE, "the song is not heard")
        # Music off: silence on the title, which makes no effects.
        desktop.key("ctrl+shift+m", 100)
        time.sleep(1)
        self.assertLess(self.listen(2), SILENT, "music off is not silent")

        # Effects off: firing in play is silent (not even the level's fanfare).
        desktop.key("ctrl+shift+e", 100)
        player = NativePlayer(desktop)
        player.start_play()
        time.sleep(1)
        self.assertLess(self.listen(2, lambda: player.tap_space(2)), SILENT,
                        "effects off are not silent")
        # Effects on again: the harpoon's shots are heard.
        desktop.key("ctrl+e", 100)
        self.assertGreater(self.listen(2, lambda: player.tap_space(2)), AUDIBLE,
                           "effects on are not heard")
        # Music on again.
        desktop.key("ctrl+m", 100)
        time.sleep(1)
        self.assertGreater(self.listen(3), AUDIBLE, "the song is not heard again")


if __name__ == "__main__":
    unittest.main()
