"""The Linux program's sound heard from a PulseAudio null sink whose monitor is recorded: the song
through FluidSynth while music is on and silence when it is off; the effects when sound is on and
silence when it is off, switched with the menu commands' keys."""

import array
import os
import subprocess
import sys
import time
import unittest

from native_harness import HERE, NativeTestCase
from native_play import NativePlayer

sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from test_commands import loudest  # noqa: E402

WITH_PULSE = os.path.join(HERE, "..", "wine", "with-pulse.sh")
AUDIBLE = 0.00316  # -50 dBFS
SILENT = 0.001


class NativeSoundTest(NativeTestCase):
    start_game_at_setup = False

    def setUp(self):
        super().setUp()
        self.recording = os.path.join(self.desktop.folder, "monitor.raw")
        # The daemon and the recorder live as long as the command, which says where the daemon
        # listens and then waits for its input to close.
        self.pulse = subprocess.Popen(
            [WITH_PULSE, "--record", self.recording, "--", "sh", "-c",
             'echo "$PULSE_SERVER"; exec cat >/dev/null'],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.addCleanup(self.stop_pulse)
        server = self.pulse.stdout.readline().strip()
        self.desktop.start_game({"PULSE_SERVER": server, "SDL_AUDIODRIVER": "pulseaudio"})

    def stop_pulse(self):
        if self.pulse.poll() is None:
            self.pulse.stdin.close()
            self.pulse.wait(timeout=30)
        self.pulse.stdout.close()

    def mark(self):
        """Where the recording stands now, in samples."""
        return os.path.getsize(self.recording) // 2

    def listen(self, seconds, action=None):
        """The loudest 20 ms of what is played over the next seconds (while action runs)."""
        start = self.mark()
        if action:
            action()
        time.sleep(seconds)
        end = self.mark()
        samples = array.array("h")
        with open(self.recording, "rb") as raw:
            raw.seek(start * 2)
            samples.frombytes(raw.read((end - start) * 2))
        return loudest(samples)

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
