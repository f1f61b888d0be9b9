"""Rules changed while the world runs, end to end: a change at a frame is the run saved there
and loaded with the rule, and --rule-from at a loaded state's frame is its --rule; going back
to before it and playing on plays it again; a branch with another change saved as a replay
plays to the same world; and bad changes are refused."""
import sys
import unittest

from support import ProgramTestCase, read_json, run

BINARY = None

# (seed, keys before the change, the change's frame, the rule changed, frames of the run):
# a low-resolution world with speeds, a pause and the arrows; a high-resolution one; and a
# change back to the original value, which plays as if there was none.
CHANGES = [
    (7, "1 wait:100 right 1 wait:10 0 wait:30 space x wait:20 left", 300, "MealSatiety=60", 700),
    (12, "2 wait:120 M", 250, "FoodColumns=640", 500),
    (21, "1", 240, "HungerPerPass=3", 420),
]


class RuleChangesTest(ProgramTestCase):
    timeout = 120

    @staticmethod
    def script(keys, frame, setting, waited):
        """The keys, then the change at frame, counted from the frames the keys waited."""
        return f"{keys} wait:{frame - waited} rule:{setting}"

    @staticmethod
    def waited(keys):
        return sum(int(token[5:]) for token in keys.split() if token.startswith("wait:"))

    def test_a_change_at_a_frame_is_the_state_saved_there_loaded_with_the_rule(self):
        for seed, keys, frame, setting, frames in CHANGES:
            with self.subTest(seed=seed, setting=setting):
                changed = self.outputs(
                    "changed", "--seed", str(seed), "--keys",
                    self.script(keys, frame, setting, self.waited(keys)), "--frames", str(frames))
                state = self.scratch.file("at.state.png")
                self.outputs("saved", "--seed", str(seed), "--keys", keys, "--frames", str(frame),
                             "--save-state", state)
                loaded = self.outputs("loaded", "--load-state", state, "--rule", setting,
                                      "--frames", str(frames))
                self.assertEqual(changed, loaded)

    def test_a_rule_from_at_a_loaded_states_own_frame_is_its_rule(self):
        state = self.scratch.file("at.state.png")
        self.outputs("saved", "--seed", "9", "--keys", "1", "--frames", "200", "--save-state", state)
        self.assertEqual(
            self.outputs("from", "--load-state", state, "--rule-from", "200:HungerPerPass=3",
                         "--frames", "300"),
            self.outputs("ruled", "--load-state", state, "--rule", "HungerPerPass=3",
                         "--frames", "300"))

    def test_a_change_back_to_the_original_leaves_no_rules_in_the_dump(self):
        never = self.outputs("never", "--seed", "5", "--keys", "1", "--frames", "400")
        back = self.outputs("back", "--seed", "5", "--keys",
                            "1 wait:100 rule:MealSatiety=60 wait:150 rule:MealSatiety=35",
                            "--frames", "400")
        self.assertNotEqual(never, self.outputs("on", "--seed", "5", "--keys",
                                                "1 wait:100 rule:MealSatiety=60", "--frames", "400"))
        # Frames 101 to 250 played by 60 made another world, and the dump names no rules.
        self.assertNotIn(b'"rules"', back[0])
        self.assertNotEqual(never, back)

    def test_going_back_before_a_change_and_playing_on_plays_it_again(self):
        seed, keys, frame, setting, frames = CHANGES[0]
        script = self.script(keys, frame, setting, self.waited(keys))
        never = self.outputs("never", "--seed", str(seed), "--keys", script, "--frames", str(frames))
        # goto:300 lands on the change's own boundary; from 600, back:500 before the pause.
        for step in ("goto:120", "goto:299", "goto:300", "wait:300 back:500"):
            with self.subTest(step=step):
                again = self.outputs("again", "--seed", str(seed), "--keys",
                                     f"{script} wait:50 {step} wait:0", "--frames", str(frames))
                self.assertEqual(again, never)

    def test_a_branch_with_another_change_saved_as_a_replay_plays_to_the_same_world(self):
        seed, keys, frame, setting, frames = CHANGES[0]
        script = self.script(keys, frame, setting, self.waited(keys))
        replay = self.scratch.file("branch.replay")
        stats = self.scratch.file("branch.csv"), self.scratch.file("played.csv")
        branch = self.outputs("branch", "--seed", str(seed), "--keys",
                              f"{script} wait:100 goto:200 rule:MealSatiety=20 wait:50 "
                              "rule:FoodProbes=90", "--frames", str(frames),
                              "--save-replay", replay, "--stats", stats[0])
        played = self.outputs("played", "--replay", replay, "--stats", stats[1])
        self.assertEqual(branch, played)
        with open(replay) as f:
            changes = [line.split()[1:] for line in f if " rule " in line]
        # The first change went with the kept future it was in: the branch has its own two.
        self.assertEqual(changes, [["rule", "MealSatiety=20"], ["rule", "FoodProbes=90"]])
        self.assertEqual(read_json(self.scratch.file("branch.json"))["rules"],
                         {"MealSatiety": 20, "FoodProbes": 90})
        with open(stats[0]) as a, open(stats[1]) as b:
            self.assertEqual(a.read(), b.read())
        # Played again with a change made there, the replay is the session's first branch.
        resaved = self.scratch.file("resaved.replay")
        self.outputs("resaved", "--replay", replay, "--save-replay", resaved)
        with open(replay) as a, open(resaved) as b:
            self.assertEqual(a.read(), b.read())

    def test_a_new_key_drops_the_kept_futures_change(self):
        seed, keys, frame, setting, frames = CHANGES[1]
        script = self.script(keys, frame, setting, self.waited(keys))
        code, _, err = run(BINARY, "--headless", "--seed", str(seed), "--keys",
                           f"{script} wait:50 goto:200 wait:0 K", "--frames", "400",
                           "--dump", self.scratch.file("cut.json"))
        self.assertEqual((code, err), (0, ""))
        dump = read_json(self.scratch.file("cut.json"))
        self.assertEqual(dump["frames"], 400)
        self.assertNotIn("rules", dump)

    def test_bad_changes_are_refused_with_code_2(self):
        def replay(*lines):
            path = self.scratch.file(f"bad-{len(cases_made)}.replay")
            cases_made.append(path)
            with open(path, "w") as f:
                f.write("zotlings replay 1\nseed 12\n0.1 1\n" + "".join(l + "\n" for l in lines))
            return ["--replay", path]

        cases_made = []
        state = self.scratch.file("at200.state.png")
        self.outputs("at200", "--seed", "3", "--keys", "1", "--frames", "200", "--save-state", state)
        cases = [
            (["--keys", "1 rule:Bogus=3"], "bad key script token 'rule:Bogus=3': no rule is called"),
            (["--keys", "1 rule:MealSatiety=-1"], "MealSatiety is 0 to 32767, not -1"),
            (["--keys", "1 rule:MaxZotlings=501"], "MaxZotlings is 1 to 500, not 501"),
            (["--keys", "1 rule:MealSatiety"], "'MealSatiety' is not NAME=VALUE"),
            (["--keys", "1 rule:MealSatiety=lots"], "MealSatiety: 'lots' is not a whole number"),
            (replay("300.3 rule MealSatiety=60", "200.3 rule MealSatiety=70"),
             "line 5: points go forward: 200.3 comes after 300.3"),
            (replay("300.3 rule MealSatiety=60", "299.1 x"),
             "line 5: points go forward: 299.1 comes after 300.3"),
            (replay("300.3 rule MealSatiety=60", "end 300.2"),
             "line 5: the end comes before the last rule change"),
            (replay("300.3 rule MealSatiety=60 FoodColumns=640"),
             "line 4: a rule change is 'FRAME.STEP rule NAME=VALUE'"),
            (replay("300.3 rule Bogus=60"), "line 4: no rule is called 'Bogus'"),
            (replay("300.3 rule MealSatiety=99999"), "line 4: MealSatiety is 0 to 32767, not 99999"),
            (replay("0.5 rule MealSatiety=60"),
             "the replay's rule change MealSatiety=60 at 0.5 is at no frame's start step"),
            (replay("300.2 rule MealSatiety=60", "end 400.1"),
             "the replay's rule change MealSatiety=60 at 300.2 is at no frame's start step"),
            (replay("300.9 rule MealSatiety=60", "end 400.1"),
             "the replay's rule change MealSatiety=60 at 300.9 is at no frame's start step"),
            (["--rule-from", "MealSatiety=60"], "--rule-from: 'MealSatiety=60' is not FRAME:NAME=VALUE"),
            (["--rule-from", "-5:MealSatiety=60"], "'-5:MealSatiety=60' is not FRAME:NAME=VALUE"),
            (["--rule-from", "300:Meal=60"], "--rule-from: no rule is called 'Meal'"),
            (["--rule-from", "300:MealSatiety=-1"], "--rule-from: MealSatiety is 0 to 32767, not -1"),
            # The frame's digits read as the whole-number options read theirs.
            (["--rule-from", "18446744073709551616:MealSatiety=60"],
             "--rule-from: frame 18446744073709551616 is not a frame from 0 to 1000000000000"),
            (["--rule-from", "05:MealSatiety=60"],
             "--rule-from: frame 05 is not a frame from 0 to 1000000000000"),
            # A change the run would never reach: at or after its end, before a loaded state.
            (["--frames", "300", "--rule-from", "300:MealSatiety=60"],
             "--rule-from: frame 300 is not before the run's end at frame 300"),
            (["--load-state", state, "--rule-from", "199:MealSatiety=60"],
             "--rule-from: frame 199 is before the loaded state's frame 200"),
            # A replay plays its own changes.
            (replay("300.3 rule MealSatiety=60") + ["--rule-from", "300:MealSatiety=70"],
             "--replay excludes --rule-from"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                code, _, err = run(BINARY, "--headless", *args)
                self.assertEqual(code, 2, err)
                self.assertIn(message, err)
                self.assertEqual(err.count("zotlings: "), 1, err)


if __name__ == "__main__":
    BINARY = ProgramTestCase.binary = sys.argv.pop(1)
    unittest.main()
