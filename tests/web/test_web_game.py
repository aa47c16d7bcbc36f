"""The browser program played in headless Chromium from our server: the title, play with the hero
walking and a harpoon, F1, the shell's overlays from the menu strip and the button column, the
sound through Web Audio, full screen, and the settings in localStorage across a reload."""

import time
import unittest

from web_harness import HARPOON, HERO, STRIP_HEIGHT, WebTestCase, wait_until

CMD_INFO_GAMERULES, CMD_INFO_COMPETITION = 40002, 40030
IDC_INFO_TEXT = 1007
# The strip's "Info" title (after "Game": 8 pixels a letter and 16 of margin) and the first item
# of its drop-down ("How to play"), and the second button of the column ("Win great prizes!"), in
# canvas pixels.
INFO_X = 8 * len("Game") + 16
INFO_MENU, GAME_RULES_ITEM = (INFO_X + 12, STRIP_HEIGHT // 2), (INFO_X + 16, STRIP_HEIGHT + 2 + 8)
COMPETITION_BUTTON = (422 + 65, STRIP_HEIGHT + 40 + 49 // 2)
FACE = (192, 192, 192)  # the dialogs' face colour
TIME_ITEM = "SOFTWARE\\nimbari\\Plimo_Adventures\\time"


class WebGameTest(WebTestCase):
    def test_title_play_walk_harpoon_and_f1(self):
        self.wait_scene("title")
        self.assert_in_palette("title")
        self.assertGreater(len(self.picture_colours()), 16, "the title is not drawn")
        self.screenshot("title")

        self.start_play()
        self.assert_in_palette("play")
        # Left walks the hero left while it is held; the browser does not act on the arrows
        # or Space (no scrolling): the page keeps them, as a listener after its own sees.
        self.page.evaluate("window.plimoKept = []; window.addEventListener('keydown', e => "
                           "window.plimoKept.push([e.key, e.defaultPrevented]))")
        before = self.sprites(HERO)[0]["x"]
        self.page.key("Left", 600)
        self.assertLess(self.sprites(HERO)[0]["x"], before - 10)
        # Space fires: a harpoon flies, and its rope shows in the play palette.
        self.page.key("Space", 120)
        self.assertTrue(wait_until(lambda: self.sprites(HARPOON), timeout=2))
        kept = self.page.evaluate("window.plimoKept")
        self.assertEqual({key for key, _ in kept}, {"ArrowLeft", " "})
        self.assertTrue(all(prevented for _, prevented in kept), kept)
        self.assert_in_palette("play")
        self.screenshot("play")

        # F1 starts a new game: back to the title.
        self.page.key("F1", 150)
        self.wait_scene("title")
        self.assertEqual(self.state()["scene"], "title")

    def test_a_menu_command_and_a_button_open_their_overlays(self):
        self.wait_scene("title")
        for how, clicks, command, title in [
                ("menu", [INFO_MENU, GAME_RULES_ITEM], CMD_INFO_GAMERULES, "How to play"),
                ("button", [COMPETITION_BUTTON], CMD_INFO_COMPETITION, "Win great prizes!")]:
            with self.subTest(how=how):
                after = len(self.trace())
                for point in clicks:
                    self.click_canvas(*point)
                self.wait_trace(lambda e: e["event"] == "command" and e["command"] == command,
                                after=after)
                dialog = self.wait_dialog(title, after=after)
                self.assertEqual(dialog["items"]["1"], "OK")
                self.assertTrue(dialog["items"][str(IDC_INFO_TEXT)])
                # The overlay is drawn over the picture: a good part of it in the dialog's face.
                time.sleep(0.2)
                pixels = self.picture_pixels()
                face = sum(1 for i in range(0, len(pixels), 3) if tuple(pixels[i:i + 3]) == FACE)
                self.assertGreater(face, len(pixels) // 3 // 10)
                self.screenshot("dialog-" + how)
                # The game stands still under the dialog; Enter (OK) closes it.
                frozen = self.state()
                time.sleep(0.3)
                self.assertEqual(self.state()["objects"], frozen["objects"])
                self.page.key("Enter", 100)
                self.assertTrue(wait_until(lambda: self.open_dialog() is None))
        self.wait_scene("title")

    def test_full_screen_through_the_fullscreen_api_and_back(self):
        self.wait_scene("title")
        for on in (True, False):
            after = len(self.trace())
            self.page.key("F11", 80)
            self.wait_trace(lambda e: e["event"] == "fullscreen" and e["on"] == on, after=after)
            # The page's frame around the canvas is what goes full screen.
            self.page.wait("(document.fullscreenElement ? document.fullscreenElement.id : null) "
                           "=== %s" % ("'stage'" if on else "null"), timeout=5)
        # Left through the browser (Escape), the game follows.
        self.page.key("F11", 80)
        self.page.wait("!!document.fullscreenElement", timeout=5)
        after = len(self.trace())
        self.page.key("Escape", 80)
        self.wait_trace(lambda e: e["event"] == "fullscreen" and not e["on"], after=after)


class WebSoundTest(WebTestCase):
    # As if the player had clicked already: the page may sound at once.
    browser_flags = ("--autoplay-policy=no-user-gesture-required",)

    def audio(self):
        return self.page.evaluate("window.plimo.audio()")

    def test_the_audio_context_runs_effects_play_and_the_switches_hold(self):
        self.wait_scene("title")
        # The context is made on the first key, and runs at once.
        self.start_play()
        self.assertEqual(self.audio()["state"], "running")
        # The song (rendered from the game's MIDI file) plays while music is on.
        self.assertTrue(wait_until(lambda: self.audio()["songPlaying"], timeout=15))
        started = self.audio()["effectsStarted"]
        self.page.key("Space", 100)
        self.assertTrue(wait_until(lambda: self.audio()["effectsStarted"] > started, timeout=2))
        # What the graph carries is not silence.
        self.assertTrue(wait_until(lambda: self.audio()["level"] > 0.01, timeout=3,
                                   interval=0.02))

        # Sound effects off (Ctrl+Shift+E): a shot plays nothing; music off: the song stops.
        self.page.key("ctrl+shift+e", 80)
        self.page.key("ctrl+shift+m", 80)
        self.assertTrue(wait_until(lambda: not self.audio()["songPlaying"], timeout=3))
        time.sleep(0.5)
        started = self.audio()["effectsStarted"]
        for _ in range(3):
            self.page.key("Space", 100)
            time.sleep(0.3)
        self.assertEqual(self.audio()["effectsStarted"], started)
        # And on again.
        self.page.key("ctrl+e", 80)
        self.page.key("ctrl+m", 80)
        self.assertTrue(wait_until(lambda: self.audio()["songPlaying"], timeout=3))

    def test_effects_piled_over_the_song_never_reach_full_scale(self):
        """The loudest the page can get: every effect's voices started again and again over the
        song, into the graph as the game starts them. What the graph hands the output stays
        under full scale."""
        self.wait_scene("title")
        self.start_play()
        self.assertTrue(wait_until(lambda: self.audio()["songPlaying"], timeout=15))
        self.page.evaluate("""(() => {
            const audio = Module.plimoAudio;
            const meter = audio.context.createAnalyser();
            meter.fftSize = 8192;
            audio.output.connect(meter);
            const samples = new Float32Array(meter.fftSize);
            window.plimoPeak = 0;
            window.plimoMeter = setInterval(() => {
              meter.getFloatTimeDomainData(samples);
              for (const v of samples) window.plimoPeak = Math.max(window.plimoPeak, Math.abs(v));
            }, 50);
            window.plimoPile = () => {
              for (const voice of audio.voices) {
                if (!voice) continue;
                // A voice is wired, and its sound's buffer made, at its first play.
                audio.wire(voice);
                const buffer = audio.buffer(audio.sounds[voice.sound]);
                for (let i = 0; i < 2; ++i) {
                  const source = audio.context.createBufferSource();
                  source.buffer = buffer;
                  source.connect(voice.left);
                  source.connect(voice.right);
                  source.start();
                }
              }
            };
        })()""")
        for _ in range(20):
            self.page.evaluate("window.plimoPile()")
            time.sleep(0.2)
        time.sleep(0.3)
        peak = self.page.evaluate("clearInterval(window.plimoMeter), window.plimoPeak")
        print("busy stretch in the page: peak %.4f of full scale" % peak)
        self.assertGreater(peak, 0.5, "the stretch was not loud enough to show anything")
        self.assertLess(peak, 1.0)
        # The same limiter rendered offline: a quiet tone passes at its own level, a tone four
        # times full scale comes out below it.
        peaks = self.page.evaluate("""(async () => {
            const peakOf = async (amplitude) => {
              const context = new OfflineAudioContext(1, 48000, 48000);
              const tone = context.createOscillator();
              const level = context.createGain();
              level.gain.value = amplitude;
              tone.connect(level);
              Module.plimoAudio.limiter(context, level).connect(context.destination);
              tone.start();
              const rendered = (await context.startRendering()).getChannelData(0);
              let peak = 0;
              for (let i = 4800; i < rendered.length; ++i)
                peak = Math.max(peak, Math.abs(rendered[i]));
              return peak;
            };
            return [await peakOf(0.5), await peakOf(4)];
        })()""", await_promise=True)
        self.assertAlmostEqual(peaks[0], 0.5, delta=0.005)
        self.assertLess(peaks[1], 0.97)


class WebSilentUntilAskedTest(WebTestCase):
    def test_the_page_sounds_only_after_the_first_key(self):
        # No context before the player's first gesture (making one would only open the device to
        # keep it suspended), and no song fetched; the first key makes it, and it runs.
        self.wait_scene("title")
        time.sleep(1)
        audio = self.page.evaluate("window.plimo.audio()")
        self.assertEqual((audio["state"], audio["songLoaded"]), ("none", False))
        self.page.key("Right", 80)
        self.assertTrue(wait_until(
            lambda: self.page.evaluate("window.plimo.audio().state") == "running", timeout=5))


class WebSettingsTest(WebTestCase):
    def test_time_is_kept_in_local_storage_across_reloads(self):
        self.wait_scene("title")
        self.start_play()
        self.lose_all_lives()
        # The play time is credited when play is left, and written when the page goes.
        self.load()
        stored = self.local_storage()
        self.assertIn(TIME_ITEM, stored)
        kind, value = stored[TIME_ITEM].split(":")
        self.assertEqual(kind, "dword")
        self.assertGreater(int(value), 3000)
        # The next page reads it, adds nothing without play, and keeps it.
        self.load()
        self.assertEqual(self.local_storage()[TIME_ITEM], stored[TIME_ITEM])


if __name__ == "__main__":
    unittest.main()
