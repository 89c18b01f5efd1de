#!/usr/bin/env python3
"""The balance report: the bot's matches per hero, as a table and plots.

Each hero's matches are played as careers of CAREER matches (the last may be shorter), one process
each, back to back from a fresh save (its own data folder and seed); the jobs only cap how many run
at once. A career's length changes the result (the bot upgrades its hero in the lobby as it goes),
so it is fixed here rather than taken from the number of cores. The lines the processes print (one
JSON object a match) are kept in report/matches.jsonl.
"""
import argparse
import json
import math
import os
import statistics
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def heroes(asset_dir):
    with open(os.path.join(asset_dir, "data", "CharacterList.json")) as f:
        names = [entry["asset"] for entry in json.load(f)["Characters"]]
    ids = []
    for name in names:
        with open(os.path.join(asset_dir, "data", name + ".json")) as f:
            ids.append(json.load(f)["Id"])
    return ids


def play(binary, assets, hero, matches, seed, data_dir):
    command = [binary, "--headless", "--bot", "--matches", str(matches), "--seed", str(seed), "--hero", hero,
               "--assets", assets, "--data-dir", data_dir]
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit("report: %s failed (%d): %s" % (" ".join(command), done.returncode, done.stderr.strip()[-400:]))
    return [json.loads(line) for line in done.stdout.splitlines() if line.startswith("{\"match\"")]


def mean(values):
    return statistics.fmean(values) if values else 0.0


def bar_plot(path, title, ylabel, labels, values, errors=None):
    fig, ax = plt.subplots(figsize=(5, 3.2), dpi=100)
    ax.bar(labels, values, yerr=errors, capsize=4, color=["#c0392b", "#27ae60", "#2980b9", "#8e44ad"][: len(labels)])
    ax.set_title(title)
    ax.set_ylabel(ylabel)
    ax.grid(axis="y", alpha=0.3)
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--matches", type=int, default=50)
    parser.add_argument("--bin", default="build/default/starbadge")
    parser.add_argument("--assets", default="assets")
    parser.add_argument("--out", default="report")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--career", type=int, default=10)
    args = parser.parse_args()

    ids = heroes(args.assets)
    share = max(1, args.career)
    per_hero = math.ceil(args.matches / share)
    os.makedirs(args.out, exist_ok=True)
    runs = []
    for hero in ids:
        left = args.matches
        for part in range(per_hero):
            count = min(share, left)
            if count <= 0:
                break
            left -= count
            runs.append((hero, count, args.seed + part, os.path.join(args.out, "data", "%s-%d" % (hero, part))))
    for _, _, _, data_dir in runs:
        if os.path.isdir(data_dir):
            for name in os.listdir(data_dir):
                os.remove(os.path.join(data_dir, name))
    started = time.monotonic()
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(lambda run: play(args.bin, os.path.abspath(args.assets), *run), runs))
    wall = time.monotonic() - started

    matches = {hero: [] for hero in ids}
    with open(os.path.join(args.out, "matches.jsonl"), "w") as f:
        for (hero, _, _, _), lines in zip(runs, results):
            matches[hero].extend(lines)
            for line in lines:
                f.write(json.dumps(line) + "\n")

    rows = []
    for hero in ids:
        m = matches[hero]
        wins = sum(1 for x in m if x["result"] == "victory")
        rows.append({
            "hero": hero,
            "matches": len(m),
            "winRate": wins / len(m) if m else 0.0,
            "badges": mean([x["badges"] for x in m]),
            "badgesSd": statistics.pstdev([x["badges"] for x in m]) if m else 0.0,
            "dealt": mean([x["damageDealt"] for x in m]),
            "taken": mean([x["damageTaken"] for x in m]),
            "level": mean([x["level"] for x in m]),
            "deaths": mean([x["deaths"] for x in m]),
            "time": mean([x["matchTime"] for x in m]),
            "timeSd": statistics.pstdev([x["matchTime"] for x in m]) if m else 0.0,
        })

    names = [r["hero"] for r in rows]
    bar_plot(os.path.join(args.out, "balance-win-rate.png"), "Win rate", "share of matches won", names,
             [r["winRate"] for r in rows])
    bar_plot(os.path.join(args.out, "balance-badges.png"), "Badges a match", "badges (mean, sd)", names,
             [r["badges"] for r in rows], [r["badgesSd"] for r in rows])
    bar_plot(os.path.join(args.out, "balance-match-time.png"), "Match time", "game seconds (mean, sd)", names,
             [r["time"] for r in rows], [r["timeSd"] for r in rows])

    fig, ax = plt.subplots(figsize=(5, 3.2), dpi=100)
    width = 0.38
    xs = range(len(rows))
    ax.bar([x - width / 2 for x in xs], [r["dealt"] for r in rows], width, label="dealt", color="#e67e22")
    ax.bar([x + width / 2 for x in xs], [r["taken"] for r in rows], width, label="taken", color="#7f8c8d")
    ax.set_xticks(list(xs), names)
    ax.set_title("Damage a match")
    ax.set_ylabel("points (mean)")
    ax.legend()
    ax.grid(axis="y", alpha=0.3)
    fig.tight_layout()
    fig.savefig(os.path.join(args.out, "balance-damage.png"))
    plt.close(fig)

    fig, ax = plt.subplots(figsize=(5, 3.2), dpi=100)
    most = max([x["badges"] for hero in ids for x in matches[hero]] + [7])
    bins = [b - 0.5 for b in range(most + 2)]
    ax.hist([[x["badges"] for x in matches[hero]] for hero in ids], bins=bins, label=names)
    ax.set_title("Badges collected")
    ax.set_xlabel("badges in a match")
    ax.set_ylabel("matches")
    ax.legend()
    fig.tight_layout()
    fig.savefig(os.path.join(args.out, "balance-badges-histogram.png"))
    plt.close(fig)

    total = sum(len(matches[h]) for h in ids)
    game_seconds = sum(x["matchTime"] for h in ids for x in matches[h])
    with open(os.path.join(args.out, "balance.md"), "w") as f:
        f.write("# Balance: the bot's matches\n\n")
        f.write("%d matches per hero, played by `starbadge --headless --bot` in %d processes "
                "(careers of %d matches, seeds from %d, each process from a fresh save); %d matches, %.0f game "
                "seconds in %.0f s of wall time.\n\n" % (args.matches, len(runs), share, args.seed, total,
                                                          game_seconds, wall))
        f.write("| hero | matches | win rate | badges | damage dealt | damage taken | level | deaths | "
                "match time (s) |\n|---|---|---|---|---|---|---|---|---|\n")
        for r in rows:
            f.write("| %s | %d | %.0f %% | %.2f | %.0f | %.0f | %.1f | %.2f | %.1f |\n" % (
                r["hero"], r["matches"], 100 * r["winRate"], r["badges"], r["dealt"], r["taken"], r["level"],
                r["deaths"], r["time"]))
        f.write("\n![](balance-win-rate.png) ![](balance-badges.png)\n\n"
                "![](balance-damage.png) ![](balance-match-time.png)\n\n"
                "![](balance-badges-histogram.png)\n")
    print("report: %s/balance.md (%d matches in %.0f s)" % (args.out, total, wall))


if __name__ == "__main__":
    main()
