#!/usr/bin/python3
"""The README's balance table and the figures of its notes, from the summaries of --simulate.

    balance_text.py DOCS_DIR                 print the text
    balance_text.py DOCS_DIR --into README   put it between the README's balance markers
    balance_text.py DOCS_DIR --check README  exit 1 when the README holds other text there
"""
import json
import os
import sys

BEGIN = "<!-- balance figures: made by scripts/docs.sh -->"
END = "<!-- end of the balance figures -->"
BOTS = ("random", "human", "greedy")
MODES = ("classic", "arcade", "zen")


def number(x):
    return f"{x:.0f}"


def seconds(x):
    return f"{x:.0f} s" if x < 120 else f"{x / 60:.1f} min"


def load(docs):
    summaries = {}
    for bot in BOTS:
        with open(os.path.join(docs, f"balance-{bot}.json"), encoding="utf-8") as f:
            summary = json.load(f)
        summaries[bot] = {m["mode"]: m for m in summary["modes"]}
    return summaries


def median(values):
    ordered = sorted(values)
    n = len(ordered)
    return ordered[n // 2] if n % 2 else (ordered[n // 2 - 1] + ordered[n // 2]) / 2


def cell(mode):
    score = mode["score"]
    text = f"{number(score['median'])} ({number(score['q1'])}-{number(score['q3'])}), "
    if mode["unfinished"] == mode["games"]:
        return text + f"all {mode['games']} cut off at {number(mode['seconds']['max'])} s"
    return text + seconds(mode["seconds"]["median"])


def text(summaries):
    games = {bot: summaries[bot]["classic"]["games"] for bot in BOTS}
    lines = [
        BEGIN,
        f"What they show ({games['random']} random, {games['human']} human and {games['greedy']} greedy games per mode):",
        "",
        "| Mode | random: score median (q1-q3), length | human (defaults): score median (q1-q3), length "
        "| greedy: score median (q1-q3), length |",
        "|---|---|---|---|",
    ]
    for mode in MODES:
        lines.append(f"| {mode} | " + " | ".join(cell(summaries[bot][mode]) for bot in BOTS) + " |")
    human = summaries["human"]["classic"]
    ended = [g for g in human["perGame"] if g["finished"]]
    by_lives = [g for g in ended if g["bombsHit"] == 0]
    greedy = summaries["greedy"]["classic"]
    random_classic = summaries["random"]["classic"]
    arcade = [summaries[bot]["arcade"]["seconds"]["median"] for bot in ("greedy", "human")]
    zen_missed = {bot: summaries[bot]["zen"]["missed"]["median"] for bot in ("human", "greedy")}
    random_arcade = summaries["random"]["arcade"]
    lines += [
        "",
        f"- The human bot is the one to tune with. With its defaults {len(ended)} of its {human['games']}",
        f"  classic games end, within {seconds(human['seconds']['min'])} to {seconds(human['seconds']['max'])}"
        f" (median {seconds(human['seconds']['median'])}), and the scores spread from"
        f" {number(human['score']['min'])} to {number(human['score']['max'])}.",
        f"  {len(by_lives)} of the ended games end by lost lives (a median of"
        f" {number(median([g['missed'] for g in by_lives] or [0]))} fruit got past, extra lives",
        "  included); in the others it took a bomb for a fruit.",
        f"- The greedy bot loses {greedy['games'] - greedy['unfinished']} of its {greedy['games']} classic games:"
        f" {greedy['unfinished']} reach the {number(greedy['seconds']['max'])} s cap,",
        "  so the classic difficulty curve does not catch a perfect-reaction player; its classic figures",
        "  are those of the cap, not of an end.",
        f"- A random player sets off a bomb within seconds (median {seconds(random_classic['seconds']['median'])})"
        f" in classic, and in arcade its bombs",
        f"  (median {number(random_arcade['bombsHit']['median'])} a game) eat nearly all the points of its cuts"
        f" (median {number(random_arcade['cut']['median'])}).",
        f"- A \"90 s\" arcade game lasts a median of {seconds(min(arcade))} to {seconds(max(arcade))} with the greedy",
        "  and human bots: the frozen events stop the clock.",
        f"- Zen costs energy per attack: the human bot's taps drain it and it misses a median of"
        f" {number(zen_missed['human'])} fruit",
        f"  a game, against {number(zen_missed['greedy'])} for the greedy bot, which holds a side only while a"
        " fruit is about to reach it.",
        END,
    ]
    return "\n".join(lines) + "\n"


def split(readme):
    start = readme.index(BEGIN)
    end = readme.index(END) + len(END) + 1
    return readme[:start], readme[start:end], readme[end:]


def main():
    docs = sys.argv[1]
    fresh = text(load(docs))
    if len(sys.argv) == 2:
        sys.stdout.write(fresh)
        return 0
    action, path = sys.argv[2], sys.argv[3]
    with open(path, encoding="utf-8") as f:
        before, committed, after = split(f.read())
    if action == "--check":
        if committed != fresh:
            sys.stdout.write(f"{path}: the balance figures differ from the summaries in {docs}:\n{fresh}")
            return 1
        return 0
    with open(path, "w", encoding="utf-8") as f:
        f.write(before + fresh + after)
    return 0


if __name__ == "__main__":
    sys.exit(main())
