"""What a program played, heard from outside: a private PulseAudio daemon with a null sink whose
monitor is recorded (tests/wine/with-pulse.sh), and how loud the recording is."""

import array
import os
import subprocess

WITH_PULSE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "wine",
                          "with-pulse.sh")


class PulseRecording:
    """The daemon and the recorder live as long as this; server is where the daemon listens
    (PULSE_SERVER for the program), recording the raw monitor file (signed 16-bit, stereo)."""

    def __init__(self, recording):
        self.recording = recording
        # The command says where the daemon listens and then waits for its input to close.
        self.process = subprocess.Popen(
            [WITH_PULSE, "--record", recording, "--", "sh", "-c",
             'echo "$PULSE_SERVER"; exec cat >/dev/null'],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.server = self.process.stdout.readline().strip()

    def mark(self):
        """Where the recording stands now, in samples."""
        return os.path.getsize(self.recording) // 2

    def samples(self, start=0, end=None):
        """The recorded samples from start to end (marks), signed 16-bit."""
        end = self.mark() if end is None else end
        samples = array.array("h")
        with open(self.recording, "rb") as raw:
            raw.seek(start * 2)
            samples.frombytes(raw.read(max(end - start, 0) * 2))
        return samples

    def stop(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            self.process.wait(timeout=30)
        self.process.stdout.close()


def loudest(samples, window=882):
    """The highest RMS of any 20 ms window of signed 16-bit samples, as a fraction of full
    scale."""
    best = 0.0
    for start in range(0, max(len(samples) - window, 0) + 1, window):
        part = samples[start:start + window]
        if part:
            best = max(best, (sum(v * v for v in part) / len(part)) ** 0.5 / 32768)
    return best
