#!/usr/bin/env python3
"""Writes the scripts with long drags: the spa's screenshot scripts (spa_*.txt beside this file)
and the scripted full round (tests/integration/game/round.txt).

A child's drags are long runs of finger movements, one every 1/50 s, too many to write by hand.
Run it from anywhere after changing a path or a time: python3 docs/screens/make_scripts.py
"""
import itertools
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
STEP = 0.02  # seconds between two finger movements

# Design units of the 768 x 1024 page. The brow hairs and drops carry window-point shifts of
# the layout: 5 points across and 19.13 (hairs) or 22 (drops) down, in design units here.
POSX, POSY = 320 / 768, 568 / 1024
HAIRS_RIGHT = [(464, 640), (480, 640), (506, 647), (526, 655), (473, 612), (493, 618), (517, 630), (534, 630)]
HAIRS_LEFT = [(330, 643), (315, 645), (285, 656), (267, 660), (325, 622), (304, 628), (284, 631), (266, 632)]
PIMPLES = [(403, 662), (477, 700), (400, 560), (254, 452), (320, 386), (480, 377), (558, 450)]

# Buttons, in design units.
PLAY = (617, 370)  # the title screen
SPA, MAKEUP, DRESSUP, HIDDEN = (245, 610), (530, 610), (245, 371), (530, 371)  # the phase chooser
LEVEL_BACK = (87, 933)
PANEL_MENU = (205, 950)  # the open settings panel's menu button
DONE = (670, 943)  # the wardrobe's done button
CAMERA, PHOTO_MENU, PHOTO_SHARE = (156, 381), (90, 950), (240, 950)

# Seconds from a screen's build until it takes touches.
TITLE_TOUCHES_ON = 2.0 + 3.0  # the splash, then the title's entrance
LEVEL_TOUCHES_ON = 3.5
SPA_TOUCHES_ON = 5.0


class Script:
    def __init__(self, name, what, folder=HERE, data="/tmp/nav-data"):
        self.name = name
        self.folder = folder
        where = os.path.relpath(os.path.join(folder, name + ".txt"), ROOT)
        self.lines = [
            f"# {what}.",
            "# Made by docs/screens/make_scripts.py (run it again after changing the play).",
            f"# Remake: build/release/desktop/glimmer-fete --headless --data {data} --script {where}",
            "# (the pictures are written to the current folder)",
        ]
        self.t = 0.0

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

    def tap(self, at, note="", then=0.7):
        """A tap, then `then` seconds for what it starts (by default a button's press and slide)."""
        self.at(f"tap {at[0]} {at[1]}", note)
        self.wait(then)

    def next_page(self, pages=1):
        for _ in range(pages):
            self.tap((720, 300), "next page")

    def screenshot(self, name):
        self.at(f"screenshot {name}.png")
        self.wait(STEP)

    # --- the way to a screen -------------------------------------------------------------

    def to_spa(self):
        """From launch to the spa's first touch, as the spa's screenshot scripts have it."""
        self.t = 5.3
        self.tap(PLAY, "play on the title screen", then=9.0 - 5.3)
        self.tap(SPA, "the spa on the phase chooser", then=14.2 - 9.0)

    # --- the spa's jobs ------------------------------------------------------------------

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

    def every_spa_job(self, mask_on=None):
        """Every job in page order, up to the celebration; `mask_on` is called once the first mask
        is brushed on."""
        for page, (brush, shower, towel) in enumerate([((220, 180), (630, 150), (390, 160))] * 3):
            self.brush(brush if page == 0 else (220, 175))
            self.up()
            if page == 0 and mask_on:
                mask_on()
            self.shower(shower)
            self.up()
            self.towel(towel, passes=2)
            self.next_page()
        self.pluck()
        self.up()
        self.pimples()
        self.up()
        self.next_page()
        self.pads()
        self.pads_off()
        self.up()
        self.towel((390, 160), passes=2)
        self.next_page()
        self.steam()
        self.towel((532, 165), passes=2)  # the last drop goes in the second pass

    def write(self):
        self.at("quit")
        with open(os.path.join(self.folder, self.name + ".txt"), "w") as out:
            out.write("\n".join(self.lines) + "\n")


def page1():
    s = Script("spa_page1",
               "The spa: page 1 mid-job: the blue mask half on under its brush, then the shower washing it off")
    s.to_spa()
    s.brush((220, 180), strokes=150)
    s.screenshot("spa_page1_mask")
    for i in range(106):
        s.move(480 + 20 * (i % 2), 560)
    s.up()
    s.shower((630, 150), seconds=0.8)
    s.screenshot("spa_page1_shower")
    s.write()


def page4():
    s = Script("spa_page4",
               "The spa: page 4 mid-job: the plucker on the right brow, then the pimple remover with its hints")
    s.to_spa()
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
    s = Script("spa_page5", "The spa: page 5 mid-job: a cucumber pad on the left eye and the right slice in the "
               "finger, then the shower washing both pads off")
    s.to_spa()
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
    s = Script("spa_done", "The spa: every job in page order, and the celebration: the panel opens and its "
               "menu button pulses")
    s.to_spa()
    s.every_spa_job()
    s.screenshot("spa_done")
    s.write()


def round_of_play():
    """The whole game as a child plays it, with a picture of every screen on the way. The test
    that runs it (tests/integration/game/round_test.cpp) names the screens and sounds it expects."""
    s = Script("round", "A full round: the title, every phase played to its end, the photo shoot with a "
               "picture taken and shared, and back to the title",
               folder=os.path.join(ROOT, "tests", "integration", "game"), data="/tmp/round-data")
    number = itertools.count(1)

    def shot(name):  # numbered in the order of the round
        s.screenshot(f"round_{next(number):02d}_{name}")

    s.t = 1.0
    shot("splash")
    s.t = TITLE_TOUCHES_ON + 0.2
    shot("title")
    s.tap(PLAY, "play", then=LEVEL_TOUCHES_ON + 0.2)  # the chooser is built as the fade starts
    shot("chooser")

    # The spa, every job, its celebration, and the pulsing menu button.
    s.tap(SPA, "the spa", then=SPA_TOUCHES_ON + 0.2)
    s.every_spa_job(mask_on=lambda: shot("spa_mask"))
    s.wait(0.5)
    shot("spa_done")
    s.tap(PANEL_MENU, "the pulsing menu button", then=LEVEL_TOUCHES_ON + 0.2)
    shot("chooser")

    # The make-up, one item of each of the six categories on the three pages.
    s.tap(MAKEUP, "the make-up", then=2.0)
    s.tap((153, 92), "the comb: the hair list slides in", then=1.5)
    s.tap((690, 557), "hair 7, lilac pigtails", then=1.0)
    s.tap((555, 98), "eye colour", then=1.5)
    s.tap((690, 808), "eyes 4, violet", then=1.0)
    s.tap((723, 206), "the next page", then=0.5)
    s.tap((230, 162), "lipstick", then=1.5)
    s.tap((690, 775), "lips 4, coral", then=1.0)
    s.tap((555, 98), "eye lashes", then=1.5)
    s.tap((695, 699), "lashes 4, long fluttery", then=1.0)
    shot("makeup_lashes")
    s.tap((723, 206), "the last page", then=0.5)
    s.tap((250, 106), "eye shadow", then=1.5)
    s.tap((690, 799), "shadow 5, golden peach", then=1.0)
    s.tap((600, 101), "blush", then=1.5)
    s.tap((690, 853), "blush 5, berry: the sixth use completes the phase", then=2.0)
    shot("makeup_done")
    s.tap(PANEL_MENU, "the pulsing menu button", then=LEVEL_TOUCHES_ON + 0.2)
    shot("chooser")

    # The wardrobe, head to toe, then done: on to the photo shoot.
    s.tap(DRESSUP, "the dress-up", then=1.5)
    s.tap((254, 330), "the second dress page", then=0.2)
    s.tap((96.2, 428.7), "dress 5", then=0.3)
    s.tap((299, 143), "hair", then=0.2)
    s.tap((237.5, 783.3), "hair style 8", then=0.3)
    s.tap((461, 143), "accessories", then=0.2)
    s.tap((81.2, 764), "the crown", then=0.3)
    s.tap((255.7, 601.8), "the ear rings", then=0.3)
    shot("dressup_accessories")
    s.tap((48.8, 411.4), "necklace 1", then=0.3)
    s.tap((235.9, 780.2), "the handbag", then=0.4)
    s.tap((627, 143), "shoes", then=0.2)
    s.tap((225, 769.8), "shoes 5", then=3.3)
    shot("dressup_dressed")
    s.tap(DONE, "done: the photo shoot follows 3 s later, through a round fade", then=4.7)

    # The photo shoot: a picture taken, its print, a share, and the menu button.
    shot("photo_shoot")
    s.tap(CAMERA, "the camera", then=1.0)
    shot("photo_print")
    s.tap(PHOTO_SHARE, "share, while the print is up", then=0.8)  # the menu button rests for 0.5 s
    s.tap(PHOTO_MENU, "the menu button", then=LEVEL_TOUCHES_ON + 0.2)
    shot("chooser")

    # The hidden objects: all ten found, the celebration, and back to the chooser by itself.
    s.tap(HIDDEN, "the hidden objects", then=3.0)
    objects = [((142.8, 738), "the book"), ((562.7, 868), "the kite"), ((89.4, 596), "the balloon"),
               ((727.3, 578), "the crayons"), ((665, 504.5), "the apple"), ((91.3, 499), "the beach ball"),
               ((558.8, 564), "the boat"), ((555.1, 951), "the star"), ((688.6, 367), "the drum"),
               ((678.4, 295), "the car")]
    for n, (at, what) in enumerate(objects, 1):
        s.tap(at, f"{n}, {what}", then=0.5)
        if n == 5:
            shot("hidden_half")
    s.wait(0.6)  # the last flight colours its thumbnail
    shot("hidden_all_found")
    s.wait(1.9)  # the celebration starts 1.5 s after the tenth find and spreads over 2 s
    shot("hidden_celebration")
    s.wait(0.5 + LEVEL_TOUCHES_ON)  # then the chooser, built as its round fade starts
    shot("chooser")

    # Back to the title, whose buttons fly in for 3 s.
    s.tap(LEVEL_BACK, "the back button", then=3.2)
    shot("title")
    s.write()


if __name__ == "__main__":
    page1()
    page4()
    page5()
    done()
    round_of_play()
