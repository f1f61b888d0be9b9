"""The session's history end to end: going back to a frame gives exactly that frame's world,
playing on from it gives the world that never went back, and a branch's replay plays to it."""
import sys
import unittest

from support import ProgramTestCase, read_json, read_state, run, write_state

BINARY = None

# Keys of two sessions: a low-resolution world with speeds, a pause and arrows, then Escape
# and a high-resolution one; and a high-resolution world alone.
SESSIONS = [
    (7, "1 wait:100 right 1 wait:10 0 wait:30 space x wait:20 left wait:100 esc wait:1 2 wait:200 "
        "right right wait:300", [0, 57, 105, 145, 190, 241, 300, 301, 480, 700]),
    (12, "2 wait:120 M wait:40 K K wait:300", [1, 99, 160, 239, 240, 400]),
]


class HistoryTest(ProgramTestCase):
    timeout = 120

    def test_going_back_gives_the_world_of_that_frame(self):
        for seed, keys, frames in SESSIONS:
            for frame in frames:
                with self.subTest(seed=seed, frame=frame):
                    gone = self.outputs("gone", "--seed", str(seed), "--keys", f"{keys} goto:{frame}")
                    fresh = self.outputs("fresh", "--seed", str(seed), "--keys", keys,
                                         "--frames", str(frame))
                    self.assertEqual(gone, fresh)

    def test_back_from_a_frame_and_on_through_another_world(self):
        seed, keys, _ = SESSIONS[0]
        # From frame 900 (past the keys), 500 back: frame 400, in the second world.
        gone = self.outputs("back", "--seed", str(seed), "--keys", f"{keys} wait:139 back:500")
        fresh = self.outputs("fresh", "--seed", str(seed), "--keys", keys, "--frames", "400")
        self.assertEqual(gone, fresh)

    def test_playing_on_without_keys_is_never_having_gone_back(self):
        seed, keys, _ = SESSIONS[0]
        # The empty wait after going back ends the wait there, as a key would, and the
        # world plays on through the kept future, its keys included.
        for step in ("back:650", "goto:60", "goto:100000"):
            with self.subTest(step=step):
                on = self.outputs("on", "--seed", str(seed), "--keys", f"{keys} {step} wait:0",
                                  "--frames", "1000")
                never = self.outputs("never", "--seed", str(seed), "--keys", keys,
                                     "--frames", "1000")
                self.assertEqual(on, never)

    def test_a_branch_saved_as_a_replay_plays_to_the_same_world(self):
        seed, keys, _ = SESSIONS[0]
        replay = self.scratch.file("branch.replay")
        branch = self.outputs("branch", "--seed", str(seed), "--keys",
                              f"{keys} goto:150 wait:30 right 5 wait:20 0 wait:40 goto:170 wait:0 M",
                              "--frames", "900", "--save-replay", replay)
        played = self.outputs("played", "--replay", replay)
        self.assertEqual(branch, played)
        # A new key cut the branch at 170: the kept future from before it is gone.
        dump = read_json(self.scratch.file("branch.json"))
        self.assertEqual(dump["frames"], 900)

    def test_stats_follow_the_session_as_it_stands(self):
        # Back to 100, forward through the kept future to 600, back to 150 and a new branch from
        # 180: the rows and the plot are those of the session's last branch, one row a frame,
        # as its replay gives them; they repeated the frames gone back over.
        seed, keys, _ = SESSIONS[0]
        files = {name: self.scratch.file(name) for name in
                 ("session.csv", "session.svg", "replay.csv", "replay.svg", "branch.replay")}
        self.outputs("session", "--seed", str(seed), "--keys",
                     f"{keys} goto:100 goto:600 wait:5 goto:150 wait:30 right wait:20 back:2",
                     "--frames", "1300", "--stats", files["session.csv"], "--plot",
                     files["session.svg"], "--save-replay", files["branch.replay"])
        self.outputs("replay", "--replay", files["branch.replay"], "--stats", files["replay.csv"],
                     "--plot", files["replay.svg"])
        with open(files["session.csv"]) as f:
            frames = [int(line.split(",")[0]) for line in f.readlines()[1:]]
        self.assertEqual(frames, list(range(1, 199)))
        for name in ("csv", "svg"):
            with open(files[f"session.{name}"]) as a, open(files[f"replay.{name}"]) as b:
                self.assertEqual(a.read(), b.read(), name)

    def test_a_state_saved_at_a_frame_gone_to_goes_on_from_there(self):
        seed, keys, _ = SESSIONS[0]
        state = self.scratch.file("at.state.png")
        self.outputs("gone", "--seed", str(seed), "--keys", f"{keys} goto:333",
                     "--save-state", state)
        # Frame 450 comes before the session's next keys.
        later = self.outputs("later", "--load-state", state, "--frames", "450")
        fresh = self.outputs("fresh", "--seed", str(seed), "--keys", keys, "--frames", "450")
        self.assertEqual(later, fresh)

    def test_bad_history_inputs_are_refused_with_code_2(self):
        cases = [
            (["--history-memory", "-1"], "--history-memory: Value -1 not in range 0 to 1048576"),
            (["--history-memory", "1048577"], "not in range 0 to 1048576"),
            (["--history-memory", "lots"], "--history-memory: Value lots not in range"),
            (["--history-memory", "0x10"], "--history-memory: Value 0x10 not in range 0 to 1048576"),
            (["--keys", "1 back:0"], "back takes a whole number of frames from 1 to 1000000000"),
            (["--keys", "1 back:x"], "back takes a whole number of frames"),
            (["--keys", "goto:-3"], "goto takes a frame from 0 to 1000000000000"),
            (["--keys", "goto:1000000000001"], "goto takes a frame from 0 to 1000000000000"),
            (["--keys", "1 wait:9 back:3", "--history-memory", "0"],
             "--history-memory 0 turns off"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                code, _, err = run(BINARY, "--headless", *args)
                self.assertEqual(code, 2, err)
                self.assertIn(message, err)
                self.assertEqual(err.count("zotlings: "), 1, err)

    def test_a_state_far_on_goes_on_with_the_largest_budget(self):
        # Room for the figures of every frame up to 60,000,000,000 was more memory than the
        # machine has: the program ended with SIGABRT. The frames jumped over take none, and
        # the session goes back in the frames it played.
        good, far = self.scratch.file("good.state.png"), self.scratch.file("far.state.png")
        code, _, err = run(BINARY, "--headless", "--seed", "2", "--keys", "1", "--frames", "10",
                           "--save-state", good)
        self.assertEqual(code, 0, err)
        state = read_state(good)[1]
        state["frames"] = 60_000_000_000
        write_state(good, far, state=state)
        dump = self.scratch.file("far.json")
        code, _, err = run(BINARY, "--headless", "--load-state", far, "--history-memory",
                           "1048576", "--keys", "wait:300 back:100", "--frames", "60000000400",
                           "--dump", dump)
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(read_json(dump)["frames"], 60_000_000_200)

    def test_going_back_lands_on_the_frame_in_the_smallest_budget(self):
        # In 1 MiB the figures of 30,000 frames are kept coarser and the keyframes thinned far
        # apart: going back still gives the world of the very frame.
        keys = "1 wait:400 right 0 wait:29600"
        for frame in (12345, 29999):
            with self.subTest(frame=frame):
                gone = self.outputs("gone", "--seed", "5", "--history-memory", "1", "--keys",
                                    f"{keys} goto:{frame}")
                fresh = self.outputs("fresh", "--seed", "5", "--keys", keys, "--frames", str(frame))
                self.assertEqual(gone, fresh)

    def test_a_new_key_drops_the_kept_future(self):
        seed, keys, _ = SESSIONS[0]
        code, _, err = run(BINARY, "--headless", "--seed", str(seed), "--keys",
                           f"{keys} goto:150 wait:0 right goto:5000",
                           "--dump", self.scratch.file("cut.json"))
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(read_json(self.scratch.file("cut.json"))["frames"], 150)

    def test_a_frame_past_the_kept_future_goes_as_far_as_it_can(self):
        code, _, err = run(BINARY, "--headless", "--seed", "3", "--keys", "1 wait:80 goto:5000",
                           "--dump", self.scratch.file("far.json"))
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(read_json(self.scratch.file("far.json"))["frames"], 80)


if __name__ == "__main__":
    BINARY = ProgramTestCase.binary = sys.argv.pop(1)
    unittest.main()
