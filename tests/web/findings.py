"""What a scenario of drive.mjs found (its SCENARIO.json), read out for scripts/web-check.

    findings.py console FILE          the page's console lines
    findings.py value FILE KEY...     one value, by its keys from the top (page ended status)
    findings.py first-frame FILE      milliseconds from the page's start to its first drawn frame
    findings.py frames FILE           how many frames the page drew
    findings.py frames-after-end FILE how many of them came after the game had ended
    findings.py frame-costs FILE      the cost of a frame and the interval between frames

Costs are the page's own measure (events, ticks, drawing and showing) by its performance clock;
the first frame, which pays for start-up, is left out of them.
"""
import json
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
        findings = findings[key]
    return findings


COMMANDS = {
    "console": lambda d: "\n".join(d["console"]),
    "value": value,
    "first-frame": lambda d: round(d["page"]["firstFrameMs"]),
    "frames": lambda d: len(d["page"]["frameCosts"]),
    "frames-after-end": lambda d: len(d["page"]["frameCosts"]) - d["framesThen"],
    "frame-costs": frame_costs,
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
