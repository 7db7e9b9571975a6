#!/usr/bin/env python3
"""Judges the phone-sized page that tests/web/drive.mjs recorded (its "phone" scenario): in
portrait and in landscape, the three touch controls are there, thumb-sized, translucent, inside
the page, clear of one another, of the fullscreen button and of the HUD; and the whole scene is
shown, letterboxed: black bars beside it and the health bar's green where it belongs.

    touch_layout.py OUT_DIR     (reads OUT_DIR/phone.json, phone-portrait.png, phone-landscape.png)

Prints one line per finding; the exit status is 1 when something is wrong.
"""
import json
import re
import subprocess
import sys
from pathlib import Path

SCREEN = (1536, 1024)
# The HUD in the game's screen pixels (x, y, width, height), with a little room around it: the kill
# counter's line at the top left; the health line and bar at the bottom, in the middle.
HUD = {
    "kill counter": (10, 10, 200, 35),
    "health": (608, 934, 320, 60),
}
HEALTH_BAR_CENTRE = (768, 974)
THUMB = 48  # CSS pixels: the smallest control a thumb hits reliably


def scene_box(viewport):
    """Where the game letterboxes its screen: as large as fits, centred."""
    width, height = viewport["width"], viewport["height"]
    scale = min(width / SCREEN[0], height / SCREEN[1])
    shown = (round(SCREEN[0] * scale), round(SCREEN[1] * scale))
    return scale, ((width - shown[0]) // 2, (height - shown[1]) // 2, shown[0], shown[1])


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def as_tuple(box):
    return (box["x"], box["y"], box["width"], box["height"])


def alpha(css_colour):
    match = re.fullmatch(r"rgba\([^,]+,[^,]+,[^,]+,\s*([\d.]+)\)", css_colour)
    return float(match.group(1)) if match else 1.0


def brightest(picture, box):
    x, y, width, height = (int(v) for v in box)
    if width <= 0 or height <= 0:
        return 0.0
    return float(subprocess.run(
        ["convert", str(picture), "-crop", f"{width}x{height}+{x}+{y}", "+repage",
         "-format", "%[fx:maxima]", "info:"], capture_output=True, text=True, check=True).stdout)


def pixel(picture, x, y):
    out = subprocess.run(["convert", str(picture), "-crop", f"1x1+{int(x)}+{int(y)}", "+repage",
                          "-depth", "8", "txt:"], capture_output=True, text=True, check=True).stdout
    return re.search(r"#([0-9A-F]{6})", out).group(1)


def judge(name, layout, picture):
    problems = []
    viewport = layout["viewport"]
    scale, scene = scene_box(viewport)
    controls = {c["action"]: c for c in layout["controls"]}
    if sorted(controls) != ["left", "right", "sword"]:
        return [f"{name}: the controls shown are {sorted(controls)}"]
    page = (0, 0, viewport["width"], viewport["height"])
    hud = {what: (scene[0] + x * scale, scene[1] + y * scale, w * scale, h * scale)
           for what, (x, y, w, h) in HUD.items()}
    others = dict(hud)
    if layout["fullscreen"]:
        others["the fullscreen button"] = as_tuple(layout["fullscreen"])
    for action, control in controls.items():
        box = as_tuple(control["box"])
        if box[2] < THUMB or box[3] < THUMB:
            problems.append(f"{name}: {action} is {box[2]:.0f}x{box[3]:.0f}, under {THUMB}x{THUMB}")
        if box[0] < 0 or box[1] < 0 or box[0] + box[2] > page[2] or box[1] + box[3] > page[3]:
            problems.append(f"{name}: {action} at {box} reaches out of the {page[2]}x{page[3]} page")
        if control["opacity"] >= 1 and alpha(control["background"]) >= 1:
            problems.append(f"{name}: {action} is not translucent ({control['background']})")
        for what, other in others.items():
            if overlaps(box, other):
                problems.append(f"{name}: {action} at {box} covers {what} at {other}")
        for other_action, other in controls.items():
            if other_action > action and overlaps(box, as_tuple(other["box"])):
                problems.append(f"{name}: {action} and {other_action} overlap")

    x, y = (scene[0] + HEALTH_BAR_CENTRE[0] * scale, scene[1] + HEALTH_BAR_CENTRE[1] * scale)
    colour = pixel(picture, x, y)
    if colour != "00FF00":
        problems.append(f"{name}: the health bar's centre ({x:.0f}, {y:.0f}) is #{colour}, not green")
    # The bars: below the scene in portrait, left of it in landscape, up to the controls (the
    # notice and the fullscreen button lie in the top corners and middle).
    top_of_controls = int(min(c["box"]["y"] for c in controls.values()))
    scene_bottom = scene[1] + scene[3]
    if scene[1] > 0:
        bar = (0, scene_bottom + 1, viewport["width"], top_of_controls - scene_bottom - 2)
    else:
        bar = (0, 0, scene[0] - 1, top_of_controls - 1)
    if brightest(picture, bar) > 0:
        problems.append(f"{name}: the bar {bar} beside the scene is not black")
    if not problems:
        print(f"ok: {name} ({viewport['width']}x{viewport['height']}): the scene at {scene}, "
              "the controls at " + ", ".join(
                  f"{a} {c['box']['width']:.0f}x{c['box']['height']:.0f}+{c['box']['x']:.0f}+"
                  f"{c['box']['y']:.0f}" for a, c in controls.items()))
    return problems


def main():
    out = Path(sys.argv[1])
    found = json.loads((out / "phone.json").read_text())
    problems = []
    for name in ("portrait", "landscape"):
        problems += judge(name, found[name], out / f"phone-{name}.png")
    for problem in problems:
        print(f"FAIL: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
