#!/usr/bin/env python3
"""The balance report's own arithmetic, on a few made-up lines: careers put back in order, figures
by match number and over rolling stretches, the per-hero table, when upgrades were bought, a
novice's first matches, and what the save says between matches."""
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import balance_report as report  # noqa: E402


def line(hero, career, match, result, level=0, coins=0, stars=0, time=60.0, skill="skilled", badges=None):
    return {"hero": hero, "career": career, "match": match, "result": result, "heroLevel": level, "coins": coins,
            "starsAfter": stars, "matchTime": time, "skill": skill, "badges": badges if badges is not None else
            (7 if result == "victory" else 3), "damageDealt": 100 * match, "damageTaken": 50,
            "level": 3, "deaths": 0 if result == "victory" else 1}


# Two careers of the warrior (the second one shorter), one of the archer, and a novice's; given out
# of order, as the processes finish.
LINES = [
    line("warrior", 1, 3, "victory", level=1, coins=60, stars=14),
    line("warrior", 0, 2, "defeat", coins=20, stars=9),
    line("archer", 0, 1, "defeat", stars=4),
    line("warrior", 0, 1, "victory", coins=10, stars=12),
    line("warrior", 1, 1, "defeat", stars=4),
    line("warrior", 0, 4, "victory", level=2, coins=5, stars=28),
    line("warrior", 1, 2, "defeat", level=1, coins=50, stars=8),
    line("warrior", 0, 3, "victory", level=2, coins=30, stars=20),  # two upgrades in one lobby
    line("archer", 0, 2, "victory", stars=16),
    line("warrior", 0, 1, "defeat", time=30.0, skill="novice"),
]


class CareersTest(unittest.TestCase):
    def test_careers_are_put_in_order_and_kept_apart_by_hero_and_skill(self):
        careers = report.careers_of(LINES, "warrior")
        self.assertEqual([[x["match"] for x in c] for c in careers], [[1, 2, 3, 4], [1, 2, 3]])
        self.assertEqual([x["result"] for x in careers[0]], ["victory", "defeat", "victory", "victory"])
        self.assertEqual(len(report.careers_of(LINES, "warrior", "novice")), 1)
        self.assertEqual(report.careers_of(LINES, "caster"), [])

    def test_by_match_number_averages_only_the_careers_that_got_that_far(self):
        careers = report.careers_of(LINES, "warrior")
        self.assertEqual(report.by_match_number(careers, report.won), [0.5, 0.0, 1.0, 1.0])
        self.assertEqual(report.by_match_number(careers, lambda x: x["coins"]), [5.0, 35.0, 45.0, 5.0])
        self.assertEqual(report.by_match_number([], report.won), [])

    def test_rolling_stretches_pool_every_career_long_enough(self):
        careers = report.careers_of(LINES, "warrior")
        cases = [
            # window, the stretches' win rates (from match 1, 2, ...)
            (1, [0.5, 0.0, 1.0, 1.0]),
            (2, [1 / 4, 2 / 4, 2 / 2]),  # the last stretch, matches 3-4, only the first career has
            (3, [3 / 6, 4 / 6]),
            (4, [3 / 4]),
            (5, []),  # longer than any career
        ]
        for window, expected in cases:
            with self.subTest(window=window):
                self.assertEqual(report.rolling(careers, report.won, window), expected)
        self.assertEqual(report.stretch_bounds(careers, 2), {"low": 0.25, "lowAt": 1, "high": 1.0, "highAt": 3})
        self.assertIsNone(report.stretch_bounds(careers, 5))

    def test_totals_are_means_over_every_match(self):
        matches = [x for c in report.careers_of(LINES, "warrior") for x in c]
        row = report.totals(matches)
        self.assertEqual(row["matches"], 7)
        self.assertAlmostEqual(row["winRate"], 4 / 7)
        self.assertAlmostEqual(row["badges"], (4 * 7 + 3 * 3) / 7)
        self.assertAlmostEqual(row["dealt"], 100 * (1 + 2 + 3 + 4 + 1 + 2 + 3) / 7)
        self.assertAlmostEqual(row["deaths"], 3 / 7)
        self.assertEqual(report.totals([])["winRate"], 0.0)

    def test_upgrades_are_dated_by_the_first_match_played_at_each_level(self):
        bought = report.upgrades(report.careers_of(LINES, "warrior"))
        self.assertEqual(bought, {
            1: {"careers": 2, "first": 2, "mean": 2.5, "last": 3},  # match 3 in the first, 2 in the second
            2: {"careers": 1, "first": 3, "mean": 3.0, "last": 3},
        })
        self.assertEqual(report.upgrades(report.careers_of(LINES, "archer")), {})

    def test_a_novices_first_matches(self):
        careers = [
            [line("caster", 0, k + 1, r, time=t, skill="novice")
             for k, (r, t) in enumerate([("defeat", 30.0), ("defeat", 60.0), ("defeat", 90.0), ("defeat", 100.0),
                                         ("victory", 20.0), ("victory", 20.0)])],
            [line("caster", 1, k + 1, r, time=t, skill="novice")
             for k, (r, t) in enumerate([("defeat", 100.0), ("defeat", 200.0)])],
        ]
        figures = report.novice_figures(careers)
        # The first three matches of each career together: 30, 60, 90 and 100, 200.
        self.assertAlmostEqual(figures["survival"], 96.0)
        # Only the first five count: the first career's win at match 5, not its sixth.
        self.assertEqual((figures["winners"], figures["careers"]), (1, 2))
        self.assertAlmostEqual(figures["winsInFirst"], 1 / 7 * 5)

    def test_the_verdict_wants_every_stretch_in_the_band_and_the_heroes_close(self):
        def careers(results):
            return [[line("x", 0, k + 1, r) for k, r in enumerate(results)]]

        even = ["victory", "defeat"] * 10
        cases = [
            ("all even", {"a": even, "b": even}, True),
            ("an early run of wins", {"a": even, "b": ["victory"] * 4 + even[4:]}, False),  # matches 1-10: 70 %
            ("a late run of wins", {"a": even, "b": even[:14] + ["victory"] * 6}, False),
        ]
        for name, heroes, fair in cases:
            with self.subTest(name):
                skilled = {h: careers(r) for h, r in heroes.items()}
                figures = report.summary(list(heroes), skilled, {h: [] for h in heroes}, 10)
                self.assertEqual(figures["fair"], fair)
        figures = report.summary(["a", "b"], {"a": careers(even), "b": careers(["victory"] * 4 + even[4:])},
                                 {"a": [], "b": []}, 10)
        self.assertAlmostEqual(figures["spread"], 0.1)


class SaveTest(unittest.TestCase):
    def test_reads_coins_and_the_heros_level_and_tokens_from_the_save(self):
        progress = {"TotalStarCount": 40, "Coins": 250, "Crystals": 5,
                    "CharactersProgress": [{"Id": "warrior", "TokensCount": 12, "Level": 1},
                                           {"Id": "archer", "TokensCount": 3, "Level": 0}]}
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "preferences.json"), "w") as f:
                json.dump({"TutorialCompleted": 1, "VH_PROGRESS": json.dumps(progress)}, f)
            self.assertEqual(report.read_save(folder, "warrior"),
                             {"coins": 250, "crystals": 5, "owned": True, "heroLevel": 1, "tokens": 12})
            # A hero not on the roster yet: played all the same, with nothing bought.
            self.assertEqual(report.read_save(folder, "caster"),
                             {"coins": 250, "crystals": 5, "owned": False, "heroLevel": 0, "tokens": 0})


if __name__ == "__main__":
    unittest.main()
