"""What a scenario of drive.mjs found (its SCENARIO.json), read out for scripts/web-check.

    findings.py console FILE          the page's console lines
    findings.py value FILE KEY...     one value, by its keys from the top (page ended status)
    findings.py first-frame FILE      milliseconds from the page's start to its first drawn frame
    findings.py frames FILE           how many frames the page drew
    findings.py frames-after-end FILE how many of them came after the game had ended
    findings.py frame-costs FILE      the cost of a frame and the interval between frames
    findings.py controls FILE         the touch controls the page showed, by their actions
    findings.py loading-progress FILE whether the files' percentages the page showed while
                                      loading rose, ending with both files whole, and the steps
    findings.py touch-keys FILE       the key events the touch controls sent, step by step
    findings.py new-game FILE         how many lines the new game logged after Play again
    findings.py first-frame-again FILE  milliseconds from the reload to the new game's first frame

Costs are the page's own measure (events, ticks, drawing and showing) by its performance clock;
the first frame, which pays for start-up, is left out of them.
"""
import json
import re
import sys


def percentile(ordered, percent):
    return ordered[len(ordered) * percent // 100]


def frame_costs(findings):
    costs = sorted(findings["page"]["frameCosts"][1:])
    times = findings["page"]["frameTimes"]
    intervals = sorted(later - earlier for earlier, later in zip(times, times[1:]))
    return (f"median {percentile(costs, 50):.2f} ms, "
            f"95th percentile {percentile(costs, 95):.2f} ms, max {costs[-1]:.2f} ms, "
            f"median interval {percentile(intervals, 50):.1f} ms")


def value(findings, *keys):
    for key in keys:
        findings = findings[int(key)] if isinstance(findings, list) else findings[key]
    return findings


LOADING = re.compile(r"game [\d.]+ of [\d.]+ MB \((\d+)%\).*art and sound [\d.]+ of [\d.]+ MB \((\d+)%\)")


def loading_progress(findings):
    steps = [tuple(int(p) for p in m.groups())
             for m in map(LOADING.search, findings["shown"]) if m]
    rising = all(a <= b for earlier, later in zip(steps, steps[1:]) for a, b in zip(earlier, later))
    midway = any(0 < p < 100 for step in steps for p in step)
    files = findings["page"]["loading"].values()
    whole = len(files) == 2 and all(f["total"] and f["loaded"] == f["total"] for f in files)
    shown = " ".join(f"{game}/{data}" for game, data in steps)
    return f"{'rising' if rising and midway and whole else 'not rising'}: {len(steps)} steps ({shown})"


def touch_keys(findings):
    return "; ".join(
        name + ": " + ", ".join(sorted(f"{type[3:]} {code} {key_code}" for type, code, key_code in keys))
        for name, keys in findings["steps"])


COMMANDS = {
    "console": lambda d: "\n".join(d["console"]),
    "value": value,
    "first-frame": lambda d: round(d["page"]["firstFrameMs"]),
    "frames": lambda d: len(d["page"]["frameCosts"]),
    "frames-after-end": lambda d: len(d["page"]["frameCosts"]) - d["framesThen"],
    "frame-costs": frame_costs,
    "controls": lambda d: " ".join(sorted(c["action"] for c in d["layout"]["controls"])),
    "loading-progress": loading_progress,
    "touch-keys": touch_keys,
    "new-game": lambda d: len(d["afterPlayAgain"]["log"]),
    "first-frame-again": lambda d: round(d["afterPlayAgain"]["firstFrameMs"]),
}


def main(arguments):
    if len(arguments) < 2 or arguments[0] not in COMMANDS:
        sys.exit(__doc__)
    command, path, *rest = arguments
    with open(path, encoding="utf-8") as file:
        findings = json.load(file)
    print(COMMANDS[command](findings, *rest))


if __name__ == "__main__":
    main(sys.argv[1:])
