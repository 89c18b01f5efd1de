#!/usr/bin/env python3
"""The balance report: the bot's careers per hero, as tables and plots.

A career is a fresh save played forward match after match by the bot, one process a match
(`starbadge --headless --bot --matches 1`) on the career's own data folder, so that between two
matches the report can read from the save what a player would see in the lobby: coins, the hero's
level (the lobby upgrades bought) and tokens. Match k of career c plays with seed (SEED + c) * 1000 + k
and a game clock that starts at 2026-01-01T12:00:00Z and runs on with the matches (and a little time
in the results and the lobby a match), so a career plays again exactly from its seeds.

Each hero plays CAREERS careers of CAREER matches with the skilled bot, and as many of NOVICE matches
with the novice bot (`--bot-skill novice`). The lines (one JSON object a match, with the career's
number, the match's number in it and what the save held after it) are kept in report/matches.jsonl.

The arithmetic (by match number, rolling windows, per-hero totals) is in functions of their own,
which tests/scripts/balance_report_test.py checks on made-up lines.
"""
import argparse
import datetime
import json
import os
import statistics
import subprocess
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor

CLOCK_START = datetime.datetime(2026, 1, 1, 12, 0, 0, tzinfo=datetime.timezone.utc)
BETWEEN_MATCHES = 20.0  # game seconds in the results and the lobby, for the clock
WINDOW = 10  # matches in a stretch of a career
FAIR = (0.40, 0.60)  # the skilled bot's win rate over every stretch, per hero
SPREAD = 0.10  # the most the heroes' whole-career win rates may differ by
NOVICE_SURVIVAL = 90.0  # game seconds, on average over a novice's first three matches
NOVICE_FIRST_MATCHES = 3
NOVICE_WIN_WITHIN = 5


def mean(values):
    values = list(values)
    return statistics.fmean(values) if values else 0.0


# --- the arithmetic -----------------------------------------------------------------------------


def careers_of(lines, hero, skill="skilled"):
    """The hero's careers, each a list of its lines in match order, in career order."""
    careers = {}
    for line in lines:
        if line["hero"] == hero and line.get("skill", "skilled") == skill:
            careers.setdefault(line["career"], []).append(line)
    return [sorted(careers[c], key=lambda x: x["match"]) for c in sorted(careers)]


def won(line):
    return 1.0 if line["result"] == "victory" else 0.0


def by_match_number(careers, value):
    """For match number 1, 2, ...: the mean of value(line) over the careers that played it."""
    longest = max((len(c) for c in careers), default=0)
    return [mean(value(c[n]) for c in careers if len(c) > n) for n in range(longest)]


def rolling(careers, value, window):
    """For each stretch of `window` matches (the one starting at match 1, at 2, ...): the mean of
    value(line) over those matches of every career long enough to hold the stretch."""
    longest = max((len(c) for c in careers), default=0)
    out = []
    for start in range(0, longest - window + 1):
        out.append(mean(value(line) for c in careers if len(c) >= start + window for line in c[start:start + window]))
    return out


def totals(lines):
    """The per-hero table: means over every match the lines hold."""
    wins = sum(won(x) for x in lines)
    return {
        "matches": len(lines),
        "winRate": wins / len(lines) if lines else 0.0,
        "badges": mean(x["badges"] for x in lines),
        "badgesSd": statistics.pstdev([x["badges"] for x in lines]) if lines else 0.0,
        "dealt": mean(x["damageDealt"] for x in lines),
        "taken": mean(x["damageTaken"] for x in lines),
        "level": mean(x["level"] for x in lines),
        "deaths": mean(x["deaths"] for x in lines),
        "time": mean(x["matchTime"] for x in lines),
        "timeSd": statistics.pstdev([x["matchTime"] for x in lines]) if lines else 0.0,
    }


def upgrades(careers):
    """For each hero level reached (1, 2, ...): in how many careers, and at which match numbers the
    first match at that level was played (the upgrade was bought in the lobby before it)."""
    reached = {}
    for career in careers:
        before = 0
        for line in career:
            level = line["heroLevel"]
            for bought in range(before + 1, level + 1):
                reached.setdefault(bought, []).append(line["match"])
            before = max(before, level)
    return {level: {"careers": len(at), "first": min(at), "mean": mean(at), "last": max(at)}
            for level, at in sorted(reached.items())}


def novice_figures(careers):
    """What a newcomer lives through: the mean match time (a match ends at the hero's death) over
    the first matches, and how many careers won one of their first matches."""
    first = [line["matchTime"] for c in careers for line in c[:NOVICE_FIRST_MATCHES]]
    winners = sum(1 for c in careers if any(won(x) for x in c[:NOVICE_WIN_WITHIN]))
    return {
        "survival": mean(first),
        "careers": len(careers),
        "winners": winners,
        "winsInFirst": mean(won(x) for c in careers for x in c[:NOVICE_WIN_WITHIN]) * NOVICE_WIN_WITHIN,
        "starsAfterFirst": mean(c[0]["starsAfter"] for c in careers if c),
    }


def stretch_bounds(careers, window=WINDOW):
    """The lowest and the highest win rate over the stretches of `window` matches, with the match
    each starts at; nothing when no career is that long."""
    rates = rolling(careers, won, window)
    if not rates:
        return None
    low = min(range(len(rates)), key=lambda i: rates[i])
    high = max(range(len(rates)), key=lambda i: rates[i])
    return {"low": rates[low], "lowAt": low + 1, "high": rates[high], "highAt": high + 1}


# --- playing ------------------------------------------------------------------------------------


def heroes(asset_dir):
    with open(os.path.join(asset_dir, "data", "CharacterList.json")) as f:
        names = [entry["asset"] for entry in json.load(f)["Characters"]]
    ids = []
    for name in names:
        with open(os.path.join(asset_dir, "data", name + ".json")) as f:
            ids.append(json.load(f)["Id"])
    return ids


def read_save(data_dir, hero):
    """Coins, the hero's level and tokens, and whether it is owned, from the career's save."""
    with open(os.path.join(data_dir, "preferences.json")) as f:
        progress = json.loads(json.load(f)["VH_PROGRESS"])
    owned = next((c for c in progress.get("CharactersProgress", []) if c.get("Id") == hero), None)
    return {
        "coins": progress.get("Coins", 0),
        "crystals": progress.get("Crystals", 0),
        "owned": owned is not None,
        "heroLevel": owned.get("Level", 0) if owned else 0,
        "tokens": owned.get("TokensCount", 0) if owned else 0,
    }


class Progress:
    """One line on stderr, redrawn as matches finish: done of all, per hero, and the time left."""

    def __init__(self, planned):
        self.planned = dict(planned)
        self.done = {hero: 0 for hero in planned}
        self.started = time.monotonic()
        self.lock = threading.Lock()
        self.tty = sys.stderr.isatty()
        self.shown = 0.0

    def step(self, hero):
        with self.lock:
            self.done[hero] += 1
            now = time.monotonic()
            total = sum(self.planned.values())
            finished = sum(self.done.values())
            if not self.tty and finished < total and now - self.shown < 5.0:
                return
            self.shown = now
            elapsed = now - self.started
            left = elapsed / finished * (total - finished)
            heroes_line = ", ".join("%s %d/%d" % (h, self.done[h], self.planned[h]) for h in self.planned)
            text = "report: %d/%d matches (%s), %d:%02d left" % (finished, total, heroes_line, left // 60,
                                                                 left % 60)
            sys.stderr.write(("\r" + text + "\x1b[K") if self.tty else text + "\n")
            if self.tty and finished == total:
                sys.stderr.write("\n")
            sys.stderr.flush()


def play_career(binary, assets, hero, skill, career, base_seed, matches, data_dir, progress):
    os.makedirs(data_dir, exist_ok=True)
    for name in os.listdir(data_dir):
        os.remove(os.path.join(data_dir, name))
    clock = 0.0
    lines = []
    for k in range(1, matches + 1):
        seed = (base_seed + career) * 1000 + k
        moment = (CLOCK_START + datetime.timedelta(seconds=round(clock))).strftime("%Y-%m-%dT%H:%M:%SZ")
        command = [binary, "--headless", "--bot", "--matches", "1", "--seed", str(seed), "--hero", hero,
                   "--assets", assets, "--data-dir", data_dir, "--clock", moment]
        if skill != "skilled":
            command += ["--bot-skill", skill]
        done = subprocess.run(command, capture_output=True, text=True)
        if done.returncode != 0:
            sys.exit("\nreport: %s failed (%d): %s" % (" ".join(command), done.returncode,
                                                       done.stderr.strip()[-400:]))
        found = [json.loads(x) for x in done.stdout.splitlines() if x.startswith("{\"match\"")]
        if len(found) != 1:
            sys.exit("\nreport: %s printed %d match lines" % (" ".join(command), len(found)))
        line = found[0]
        line.update({"match": k, "career": career, "skill": skill})
        line.update(read_save(data_dir, hero))
        lines.append(line)
        clock += line["matchTime"] + BETWEEN_MATCHES
        progress.step(hero)
    return lines


# --- drawing ------------------------------------------------------------------------------------

COLOURS = ["#c0392b", "#27ae60", "#2980b9", "#8e44ad"]


def pyplot():
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    return plt


def bar_plot(path, title, ylabel, labels, values, errors=None):
    plt = pyplot()
    fig, ax = plt.subplots(figsize=(5, 3.2), dpi=100)
    ax.bar(labels, values, yerr=errors, capsize=4, color=COLOURS[: len(labels)])
    ax.set_title(title)
    ax.set_ylabel(ylabel)
    ax.grid(axis="y", alpha=0.3)
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def line_plot(path, title, ylabel, series, band=None, level=None, xlabel="match number in the career"):
    """series: (label, xs, ys) each."""
    plt = pyplot()
    fig, ax = plt.subplots(figsize=(6.4, 3.4), dpi=100)
    if band:
        ax.axhspan(band[0], band[1], color="#f1c40f", alpha=0.15, lw=0)
    if level is not None:
        ax.axhline(level, color="#7f8c8d", ls="--", lw=1)
    for i, (label, xs, ys) in enumerate(series):
        ax.plot(xs, ys, label=label, color=COLOURS[i % len(COLOURS)], lw=1.8, marker="." if len(xs) <= 12 else None)
    ax.set_title(title)
    ax.set_xlabel(xlabel)
    ax.set_ylabel(ylabel)
    ax.grid(alpha=0.3)
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def draw(out, ids, skilled, novice, window):
    plt = pyplot()
    rows = [totals([x for c in skilled[h] for x in c]) for h in ids]
    bar_plot(os.path.join(out, "balance-win-rate.png"), "Win rate over whole careers", "share of matches won", ids,
             [r["winRate"] for r in rows])
    bar_plot(os.path.join(out, "balance-badges.png"), "Badges a match", "badges (mean, sd)", ids,
             [r["badges"] for r in rows], [r["badgesSd"] for r in rows])
    bar_plot(os.path.join(out, "balance-match-time.png"), "Match time", "game seconds (mean, sd)", ids,
             [r["time"] for r in rows], [r["timeSd"] for r in rows])

    fig, ax = plt.subplots(figsize=(5, 3.2), dpi=100)
    width = 0.38
    xs = range(len(rows))
    ax.bar([x - width / 2 for x in xs], [r["dealt"] for r in rows], width, label="dealt", color="#e67e22")
    ax.bar([x + width / 2 for x in xs], [r["taken"] for r in rows], width, label="taken", color="#7f8c8d")
    ax.set_xticks(list(xs), ids)
    ax.set_title("Damage a match")
    ax.set_ylabel("points (mean)")
    ax.legend()
    ax.grid(axis="y", alpha=0.3)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "balance-damage.png"))
    plt.close(fig)

    fig, ax = plt.subplots(figsize=(5, 3.2), dpi=100)
    every = [[x["badges"] for c in skilled[h] for x in c] for h in ids]
    most = max([b for hero in every for b in hero] + [7])
    ax.hist(every, bins=[b - 0.5 for b in range(most + 2)], label=ids)
    ax.set_title("Badges collected")
    ax.set_xlabel("badges in a match")
    ax.set_ylabel("matches")
    ax.legend()
    fig.tight_layout()
    fig.savefig(os.path.join(out, "balance-badges-histogram.png"))
    plt.close(fig)

    def numbered(values, first=1):
        return list(range(first, first + len(values))), values

    line_plot(os.path.join(out, "balance-career-win-rate.png"),
              "Win rate over %d matches, by the stretch's last match" % window, "share of matches won",
              [(h, *numbered(rolling(skilled[h], won, window), window)) for h in ids], band=FAIR)
    line_plot(os.path.join(out, "balance-career-stars.png"), "Stars held after the match", "stars (mean)",
              [(h, *numbered(by_match_number(skilled[h], lambda x: x["starsAfter"]))) for h in ids])
    line_plot(os.path.join(out, "balance-career-level.png"), "Hero level (lobby upgrades bought)",
              "level (mean)", [(h, *numbered(by_match_number(skilled[h], lambda x: x["heroLevel"]))) for h in ids])
    line_plot(os.path.join(out, "balance-career-coins.png"), "Coins held after the match", "coins (mean)",
              [(h, *numbered(by_match_number(skilled[h], lambda x: x["coins"]))) for h in ids])
    if any(novice[h] for h in ids):
        line_plot(os.path.join(out, "balance-novice.png"), "A novice's first matches: how long it lives",
                  "match time, game s (mean)",
                  [(h, *numbered(by_match_number(novice[h], lambda x: x["matchTime"]))) for h in ids],
                  level=NOVICE_SURVIVAL)


# --- the page -----------------------------------------------------------------------------------


def summary(ids, skilled, novice, window):
    """The figures the page states, worked out from the careers."""
    whole = {h: totals([x for c in skilled[h] for x in c])["winRate"] for h in ids}
    stretches = {h: stretch_bounds(skilled[h], window) for h in ids}
    spread = max(whole.values()) - min(whole.values()) if whole else 0.0
    fair = all(s is not None and FAIR[0] <= s["low"] and s["high"] <= FAIR[1] for s in stretches.values())
    novices = {h: novice_figures(novice[h]) for h in ids if novice[h]}
    return {"whole": whole, "stretches": stretches, "spread": spread, "fair": fair and spread <= SPREAD,
            "novice": novices}


def write_page(path, args, ids, skilled, novice, runs, wall, figures):
    window = args.window
    every = [x for h in ids for c in skilled[h] + novice[h] for x in c]
    with open(path, "w") as f:
        f.write("# Balance: the bot's careers\n\n")
        f.write("Each hero played %d careers of %d matches with the skilled bot and %d of %d with the novice "
                "(`--bot-skill novice`), each from a fresh save, seeds from %d (match k of career c: seed "
                "(%d + c) * 1000 + k); %d careers, %d matches, %.0f game seconds in %.0f s of wall time.\n\n"
                % (args.careers, args.career, args.careers if args.novice else 0, args.novice, args.seed,
                   args.seed, runs, len(every), sum(x["matchTime"] for x in every), wall))
        f.write("## The skilled bot, over whole careers\n\n")
        f.write("| hero | matches | win rate | badges | damage dealt | damage taken | level | deaths | "
                "match time (s) |\n|---|---|---|---|---|---|---|---|---|\n")
        for h in ids:
            r = totals([x for c in skilled[h] for x in c])
            f.write("| %s | %d | %.0f %% | %.2f | %.0f | %.0f | %.1f | %.2f | %.1f |\n" % (
                h, r["matches"], 100 * r["winRate"], r["badges"], r["dealt"], r["taken"], r["level"], r["deaths"],
                r["time"]))
        f.write("\n![](balance-win-rate.png) ![](balance-badges.png)\n\n"
                "![](balance-damage.png) ![](balance-match-time.png)\n\n"
                "![](balance-badges-histogram.png)\n\n")

        f.write("## How a career unfolds\n\n")
        f.write("Win rate over every stretch of %d matches (all careers' matches of the stretch together), "
                "the fair band %.0f–%.0f %%; the whole careers' win rates %s apart.\n\n"
                % (window, 100 * FAIR[0], 100 * FAIR[1],
                   "%.0f points" % (100 * figures["spread"])))
        f.write("| hero | whole career | lowest stretch | highest stretch | within %.0f–%.0f %% |\n"
                "|---|---|---|---|---|\n" % (100 * FAIR[0], 100 * FAIR[1]))
        for h in ids:
            s = figures["stretches"][h]
            if s is None:
                f.write("| %s | %.0f %% | – | – | – |\n" % (h, 100 * figures["whole"][h]))
                continue
            f.write("| %s | %.0f %% | %.0f %% (matches %d–%d) | %.0f %% (matches %d–%d) | %s |\n" % (
                h, 100 * figures["whole"][h], 100 * s["low"], s["lowAt"], s["lowAt"] + window - 1, 100 * s["high"],
                s["highAt"], s["highAt"] + window - 1,
                "yes" if FAIR[0] <= s["low"] and s["high"] <= FAIR[1] else "no"))
        f.write("\n![](balance-career-win-rate.png)\n\n![](balance-career-stars.png)\n\n"
                "![](balance-career-level.png)\n\n![](balance-career-coins.png)\n\n")
        marks = sorted(set([1, 5, 10, 20, 30, 40, 50, args.career]))
        marks = [m for m in marks if m <= args.career]
        f.write("After the match (means over the careers):\n\n| hero | what | %s |\n|---|---|%s\n"
                % (" | ".join("match %d" % m for m in marks), "---|" * len(marks)))
        for h in ids:
            for label, key in (("stars", "starsAfter"), ("coins", "coins"), ("hero level", "heroLevel")):
                values = by_match_number(skilled[h], lambda x, key=key: x[key])
                f.write("| %s | %s | %s |\n" % (h, label, " | ".join(
                    "%.1f" % values[m - 1] if key == "heroLevel" else "%.0f" % values[m - 1] for m in marks)))
        f.write("\nUpgrades bought in the lobby: the level, in how many careers it was reached, and the match "
                "first played at it (earliest, mean, latest).\n\n| hero | level | careers | match |\n|---|---|---|---|\n")
        for h in ids:
            bought = upgrades(skilled[h])
            if not bought:
                f.write("| %s | – | 0 | – |\n" % h)
            for level, u in bought.items():
                f.write("| %s | %d | %d of %d | %d, %.1f, %d |\n" % (h, level, u["careers"], len(skilled[h]),
                                                                   u["first"], u["mean"], u["last"]))
        if figures["novice"]:
            f.write("\n## A novice's first matches\n\n")
            f.write("| hero | careers | mean match time, first %d | careers with a win in the first %d | wins in "
                    "the first %d (mean) | stars after the first |\n|---|---|---|---|---|---|\n"
                    % (NOVICE_FIRST_MATCHES, NOVICE_WIN_WITHIN, NOVICE_WIN_WITHIN))
            for h, n in figures["novice"].items():
                f.write("| %s | %d | %.1f s | %d of %d | %.1f | %.1f |\n" % (
                    h, n["careers"], n["survival"], n["winners"], n["careers"], n["winsInFirst"],
                    n["starsAfterFirst"]))
            f.write("\n![](balance-novice.png)\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", default="build/default/starbadge")
    parser.add_argument("--assets", default="assets")
    parser.add_argument("--out", default="report")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--careers", type=int, default=20, help="careers a hero, of each kind")
    parser.add_argument("--career", type=int, default=50, help="matches in a skilled career")
    parser.add_argument("--novice", type=int, default=10, help="matches in a novice career (0: none)")
    parser.add_argument("--window", type=int, default=WINDOW)
    args = parser.parse_args()

    ids = heroes(args.assets)
    binary = os.path.abspath(args.bin)
    assets = os.path.abspath(args.assets)
    os.makedirs(args.out, exist_ok=True)
    runs = []
    for skill, length in (("skilled", args.career), ("novice", args.novice)):
        if length <= 0:
            continue
        for career in range(args.careers):
            for hero in ids:
                runs.append((hero, skill, career, length))
    planned = {h: sum(r[3] for r in runs if r[0] == h) for h in ids}
    progress = Progress(planned)
    started = time.monotonic()

    def run(r):
        hero, skill, career, length = r
        data_dir = os.path.join(os.path.abspath(args.out), "data", "%s-%s-%d" % (skill, hero, career))
        return play_career(binary, assets, hero, skill, career, args.seed, length, data_dir, progress)

    with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        results = list(pool.map(run, runs))
    wall = time.monotonic() - started

    skilled = {h: [] for h in ids}
    novice = {h: [] for h in ids}
    with open(os.path.join(args.out, "matches.jsonl"), "w") as f:
        for (hero, skill, _, _), lines in zip(runs, results):
            (skilled if skill == "skilled" else novice)[hero].append(lines)
            for line in lines:
                f.write(json.dumps(line) + "\n")

    figures = summary(ids, skilled, novice, args.window)
    draw(args.out, ids, skilled, novice, args.window)
    write_page(os.path.join(args.out, "balance.md"), args, ids, skilled, novice, len(runs), wall, figures)
    print("report: %s/balance.md (%d careers in %.0f s)" % (args.out, len(runs), wall))
    for h in ids:
        s = figures["stretches"][h]
        print("  %s: whole careers %.0f %%%s%s" % (
            h, 100 * figures["whole"][h],
            ", stretches of %d from %.0f to %.0f %%" % (args.window, 100 * s["low"], 100 * s["high"]) if s else "",
            ", novice %.1f s in its first %d, %d of %d careers won one of the first %d" % (
                figures["novice"][h]["survival"], NOVICE_FIRST_MATCHES, figures["novice"][h]["winners"],
                figures["novice"][h]["careers"], NOVICE_WIN_WITHIN) if h in figures["novice"] else ""))
    print("  spread of the whole careers' win rates: %.0f points" % (100 * figures["spread"]))


if __name__ == "__main__":
    main()
