#!/usr/bin/env python3
"""Writes the spa's screenshot scripts (spa_*.txt beside this file).

A child's drags are long runs of finger movements, one every 1/50 s, too many to write by hand.
Run it from anywhere after changing a path: python3 docs/screens/make_spa_scripts.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
STEP = 0.02  # seconds between two finger movements

# Design units of the 768 x 1024 page. The brow hairs and drops carry window-point shifts of
# the layout: 5 points across and 19.13 (hairs) or 22 (drops) down, in design units here.
POSX, POSY = 320 / 768, 568 / 1024
HAIRS_RIGHT = [(464, 640), (480, 640), (506, 647), (526, 655), (473, 612), (493, 618), (517, 630), (534, 630)]
HAIRS_LEFT = [(330, 643), (315, 645), (285, 656), (267, 660), (325, 622), (304, 628), (284, 631), (266, 632)]
PIMPLES = [(403, 662), (477, 700), (400, 560), (254, 452), (320, 386), (480, 377), (558, 450)]


class Script:
    def __init__(self, what, name):
        self.name = name
        self.lines = [
            f"# The spa: {what}.",
            "# Made by docs/screens/make_spa_scripts.py (run it again after changing the play).",
            "# Remake: build/release/desktop/glimmer-fete --headless --data /tmp/nav-data --script "
            f"docs/screens/{name}.txt",
            "# (the pictures are written to the current folder)",
            "5.3 tap 617 370    # play on the title screen",
            "9.0 tap 245 610    # the spa on the phase chooser",
        ]
        self.t = 14.2  # the spa takes touches 5 s after its build

    def at(self, command, note=""):
        self.lines.append(f"{self.t:.2f} {command}" + (f"    # {note}" if note else ""))

    def wait(self, seconds):
        self.t += seconds

    def down(self, x, y, note=""):
        self.at(f"down {x:.0f} {y:.0f}", note)
        self.wait(STEP)

    def move(self, x, y, note=""):
        self.at(f"move {x:.1f} {y:.1f}", note)
        self.wait(STEP)

    def up(self, note=""):
        self.at("up 0 0", note)
        self.wait(STEP)

    def tap(self, x, y, note=""):
        self.at(f"tap {x} {y}", note)
        self.wait(0.7)  # the button's press and the page's slide

    def next_page(self, pages=1):
        for _ in range(pages):
            self.tap(720, 300, "next page")

    def screenshot(self, name):
        self.at(f"screenshot {name}.png")
        self.wait(STEP)

    # --- the jobs ------------------------------------------------------------------------

    def brush(self, tray, strokes=256):
        self.down(*tray, note="the mask's brush")
        for i in range(strokes):
            self.move(480 + 20 * (i % 2), 560)

    def shower(self, tray, seconds=3.0):
        self.down(*tray, note="the shower")
        self.move(450, 620)
        self.wait(seconds)

    def towel(self, tray, passes):
        """Wipes the face row by row; every drop lies under one of the rows at some time."""
        self.down(*tray, note="the towel")
        rows = list(range(325, 606, 30))
        for n in range(passes):
            for r, y in enumerate(rows if n % 2 == 0 else reversed(rows)):
                xs = range(210, 581, 20) if r % 2 == 0 else range(580, 209, -20)
                for x in xs:
                    self.move(x, y)
        self.up()

    def pluck(self, hairs=None):
        self.down(225, 140, "the plucker")
        targets = [(x - 12 + 190, y - 19.13 / POSY - 30) for x, y in HAIRS_LEFT]
        targets += [(x + 12 + 190, y - 19.13 / POSY - 30) for x, y in HAIRS_RIGHT]
        for x, y in targets[:hairs]:
            self.move(x, y)  # the tips follow one movement behind the finger
            self.move(x, y)

    def pimples(self, count=7):
        self.down(532, 160, "the pimple remover")
        for x, y in PIMPLES[:count]:
            self.move(x - 150, y - 185)

    def pads(self, second_slice_on=True):
        self.down(90, 160, "the left cucumber slice")
        self.move(200, 300)
        self.move(295, 433, "over the left eye")
        self.up()
        self.down(200, 160, "the right cucumber slice")
        self.move(400, 300)
        if second_slice_on:
            self.move(493, 434, "over the right eye")
            self.up()

    def pads_off(self, strokes=120):
        self.down(630, 150, "the page-5 shower")
        for i in range(strokes):
            self.move(440 + 20 * (i % 2), 650)

    def steam(self):
        self.down(225, 199, "the steamer")
        self.move(400, 450)
        self.wait(4.2)
        self.up()

    def write(self):
        self.at("quit")
        with open(os.path.join(HERE, self.name + ".txt"), "w") as out:
            out.write("\n".join(self.lines) + "\n")


def page1():
    s = Script("page 1 mid-job: the blue mask half on under its brush, then the shower washing it off",
               "spa_page1")
    s.brush((220, 180), strokes=150)
    s.screenshot("spa_page1_mask")
    for i in range(106):
        s.move(480 + 20 * (i % 2), 560)
    s.up()
    s.shower((630, 150), seconds=0.8)
    s.screenshot("spa_page1_shower")
    s.write()


def page4():
    s = Script("page 4 mid-job: the plucker on the right brow, then the pimple remover with its hints",
               "spa_page4")
    s.next_page(3)
    s.pluck(hairs=11)
    s.wait(0.1)
    s.screenshot("spa_page4_plucker")
    s.up()
    s.pimples(count=3)
    s.screenshot("spa_page4_pimples")
    s.up()
    s.write()


def page5():
    s = Script("page 5 mid-job: a cucumber pad on the left eye and the right slice in the finger, then the "
               "shower washing both pads off", "spa_page5")
    s.next_page(4)
    s.pads(second_slice_on=False)
    s.screenshot("spa_page5_pads")
    s.move(493, 434, "over the right eye")
    s.up()
    s.pads_off(strokes=65)
    s.screenshot("spa_page5_shower")
    s.up()
    s.write()


def done():
    s = Script("every job in page order, and the celebration: the panel opens and its menu button pulses",
               "spa_done")
    for page, (brush, shower, towel) in enumerate([((220, 180), (630, 150), (390, 160))] * 3):
        s.brush(brush if page == 0 else (220, 175))
        s.up()
        s.shower(shower)
        s.up()
        s.towel(towel, passes=2)
        s.next_page()
    s.pluck()
    s.up()
    s.pimples()
    s.up()
    s.next_page()
    s.pads()
    s.pads_off()
    s.up()
    s.towel((390, 160), passes=2)
    s.next_page()
    s.steam()
    s.towel((532, 165), passes=2)  # the last drop goes in the second pass
    s.screenshot("spa_done")
    s.write()


if __name__ == "__main__":
    page1()
    page4()
    page5()
    done()
