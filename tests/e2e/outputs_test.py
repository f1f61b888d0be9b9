"""End-to-end runs that record the run: an animated GIF, per-frame figures and a plot."""
import csv
import os
import sys
import unittest
import xml.etree.ElementTree as ET

from support import Scratch, read_gif, read_json, run

BINARY = None


class RecordingsTest(unittest.TestCase):
    def setUp(self):
        self.scratch = Scratch()

    def tearDown(self):
        self.scratch.cleanup()

    def test_recording_starts_at_the_title_and_takes_a_picture_every_frame(self):
        gif = self.scratch.file("run.gif")
        code, _, _ = run(BINARY, "--headless", "--seed", "5", "--keys", "1 wait:10 esc wait:1 esc",
                         "--record", gif)
        self.assertEqual(code, 0)
        size, pictures = read_gif(gif)
        self.assertEqual(size, (640, 480))
        # The title, the eleven frames of the world, the title again.
        self.assertEqual(len(pictures), 13)
        self.assertEqual([p[4] for p in pictures], [16] + [256] * 11 + [16])
        self.assertTrue(all(p[:4] == (0, 0, 640, 480) for p in pictures))
        self.assertFalse([f for f in os.listdir(self.scratch.path) if ".tmp-" in f])

    def test_record_every_takes_fewer_pictures(self):
        gif = self.scratch.file("sparse.gif")
        code, _, _ = run(BINARY, "--headless", "--seed", "5", "--keys", "2", "--frames", "100",
                         "--record", gif, "--record-every", "25")
        self.assertEqual(code, 0)
        _, pictures = read_gif(gif)
        # The title, then frames 1, 26, 51 and 76, then the end.
        self.assertEqual(len(pictures), 6)
        self.assertEqual(pictures[1][4], 16)

    def test_statistics_add_up_to_the_dump(self):
        stats, plot, dump = self.scratch.file("s.csv"), self.scratch.file("p.svg"), self.scratch.file("d.json")
        code, _, _ = run(BINARY, "--headless", "--seed", "21", "--keys", "1", "--frames", "1500",
                         "--stats", stats, "--plot", plot, "--dump", dump)
        self.assertEqual(code, 0)
        with open(stats, newline="") as f:
            rows = list(csv.DictReader(f))
        self.assertEqual(list(rows[0].keys()), [
            "frame", "population", "food", "births", "deaths_hunger", "deaths_age", "deaths_fight",
            "deaths_field", "watched_age", "watched_satiety"])
        self.assertEqual([int(r["frame"]) for r in rows], list(range(1, 1501)))
        state = read_json(dump)
        births = sum(int(r["births"]) for r in rows)
        deaths = sum(int(r[k]) for r in rows for k in ("deaths_hunger", "deaths_age", "deaths_fight", "deaths_field"))
        self.assertGreater(births, 0)
        self.assertEqual(6 + births - deaths, state["ZotlingCount"])
        self.assertEqual(int(rows[-1]["population"]), state["ZotlingCount"])
        watched = state["WatchedZotling"]
        self.assertEqual(int(rows[-1]["watched_age"]), state["slots"]["Age"][watched - 1])
        self.assertGreater(int(rows[-1]["food"]), int(rows[0]["food"]))
        svg = ET.parse(plot).getroot()
        texts = " ".join(t.text or "" for t in svg.iter("{http://www.w3.org/2000/svg}text"))
        for words in ("seed 21", "320 x 200", "population", "food", "main-loop frame"):
            self.assertIn(words, texts)
        self.assertEqual(len(list(svg.iter("{http://www.w3.org/2000/svg}polyline"))), 2)
        # The legend stands above the plot's top, the population axis's highest label, so that
        # no curve runs under it; the frames are marked at round numbers.
        by_text = {t.text: t for t in svg.iter("{http://www.w3.org/2000/svg}text")}
        plot_top = min(float(t.get("y")) for t in svg.iter("{http://www.w3.org/2000/svg}text")
                       if t.get("text-anchor") == "end")
        for name in ("population", "food"):
            self.assertLess(float(by_text[name].get("y")), plot_top - 4, name)
        frames = [t.text for t in svg.iter("{http://www.w3.org/2000/svg}text")
                  if t.get("text-anchor") == "middle" and (t.text or "").isdigit()]
        self.assertEqual(frames, ["0", "500", "1000", "1500"])

    def test_counting_changes_nothing(self):
        plain, counted = self.scratch.file("plain.json"), self.scratch.file("counted.json")
        for dump, extra in ((plain, []), (counted, ["--stats", self.scratch.file("s.csv"),
                                                    "--record", self.scratch.file("r.gif")])):
            code, _, _ = run(BINARY, "--headless", "--seed", "9", "--keys", "2", "--frames", "400",
                             "--dump", dump, *extra)
            self.assertEqual(code, 0)
        with open(plain, "rb") as a, open(counted, "rb") as b:
            self.assertEqual(a.read(), b.read())

    def test_outputs_in_folders_that_do_not_exist_are_refused_before_the_run(self):
        for option in ("--record", "--stats", "--plot"):
            with self.subTest(option=option):
                code, _, err = run(BINARY, "--headless", option, self.scratch.file("no/such/file"))
                self.assertEqual(code, 2)
                self.assertIn("does not exist", err)


if __name__ == "__main__":
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
