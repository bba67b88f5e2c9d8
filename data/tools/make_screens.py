#!/usr/bin/env python3
"""Draws the screens of the installation into data/screens/.

Each screen is drawn once on a grid of 80 x 23 cells (a code page 437 character with a PC
foreground and background colour) and written twice: as .ans (ANSI colour, CR LF line
ends, ending with a colour reset) and as .asc (plain ASCII with the same text). Where the
game prints its own lines on top of a screen (the quit line, the prompt, the year of the
time module) those cells stay empty, and the .ans leaves the cursor where the game goes on.

    python3 data/tools/make_screens.py            # rewrites data/screens/
"""
import math
import os
import random

W, H = 80, 23
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(os.path.dirname(HERE), "screens")

# PC colours.
BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, GREY = range(8)
DGREY, LBLUE, LGREEN, LCYAN, LRED, LMAGENTA, YELLOW, WHITE = range(8, 16)

# Code page 437.
FULL, TOP, BOTTOM, LEFT, RIGHT = 0xDB, 0xDF, 0xDC, 0xDD, 0xDE
LIGHT, MEDIUM, DARK = 0xB0, 0xB1, 0xB2
SINGLE = dict(h=0xC4, v=0xB3, tl=0xDA, tr=0xBF, bl=0xC0, br=0xD9)
DOUBLE = dict(h=0xCD, v=0xBA, tl=0xC9, tr=0xBB, bl=0xC8, br=0xBC)

# The plain forms keep the words, the frames and the big letters; shades and the
# half-block pictures become blanks.
ASCII_OF = {FULL: "#", DARK: "#", MEDIUM: " ", LIGHT: " ", TOP: " ", BOTTOM: " ",
            LEFT: "#", RIGHT: "#", 0xF9: ".", 0xFA: ".", 0x0F: "*", 0xFE: "o", 0x07: "."}
for d in (SINGLE, DOUBLE):
    ASCII_OF.update({d["h"]: "-", d["v"]: "|", d["tl"]: "+", d["tr"]: "+", d["bl"]: "+",
                     d["br"]: "+"})

# A 5 x 5 block font for titles.
FONT = {
    "A": [" ### ", "#   #", "#####", "#   #", "#   #"],
    "B": ["#### ", "#   #", "#### ", "#   #", "#### "],
    "C": [" ####", "#    ", "#    ", "#    ", " ####"],
    "D": ["#### ", "#   #", "#   #", "#   #", "#### "],
    "E": ["#####", "#    ", "#### ", "#    ", "#####"],
    "F": ["#####", "#    ", "#### ", "#    ", "#    "],
    "G": [" ####", "#    ", "#  ##", "#   #", " ####"],
    "H": ["#   #", "#   #", "#####", "#   #", "#   #"],
    "I": ["#####", "  #  ", "  #  ", "  #  ", "#####"],
    "J": ["  ###", "   # ", "   # ", "#  # ", " ##  "],
    "K": ["#   #", "#  # ", "###  ", "#  # ", "#   #"],
    "L": ["#    ", "#    ", "#    ", "#    ", "#####"],
    "M": ["#   #", "## ##", "# # #", "#   #", "#   #"],
    "N": ["#   #", "##  #", "# # #", "#  ##", "#   #"],
    "O": [" ### ", "#   #", "#   #", "#   #", " ### "],
    "P": ["#### ", "#   #", "#### ", "#    ", "#    "],
    "R": ["#### ", "#   #", "#### ", "#  # ", "#   #"],
    "S": [" ####", "#    ", " ### ", "    #", "#### "],
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  "],
    "U": ["#   #", "#   #", "#   #", "#   #", " ### "],
    "V": ["#   #", "#   #", "#   #", " # # ", "  #  "],
    "W": ["#   #", "#   #", "# # #", "## ##", "#   #"],
    "Y": ["#   #", " # # ", "  #  ", "  #  ", "  #  "],
    "Z": ["#####", "   # ", "  #  ", " #   ", "#####"],
    " ": ["   ", "   ", "   ", "   ", "   "],
}


class Canvas:
    def __init__(self):
        self.ch = [[32] * W for _ in range(H)]
        self.fg = [[GREY] * W for _ in range(H)]
        self.bg = [[BLACK] * W for _ in range(H)]

    def put(self, x, y, c, fg=None, bg=None):
        if 0 <= x < W - 1 and 0 <= y < H:  # column 80 stays empty: no wrap
            self.ch[y][x] = c if isinstance(c, int) else ord(c)
            if fg is not None:
                self.fg[y][x] = fg
            if bg is not None:
                self.bg[y][x] = bg

    def text(self, x, y, s, fg, bg=None):
        for i, c in enumerate(s):
            self.put(x + i, y, c, fg, bg)

    def center(self, y, s, fg, bg=None):
        self.text((W - 1 - len(s)) // 2, y, s, fg, bg)

    def fill(self, x0, y0, x1, y1, c=32, fg=GREY, bg=BLACK):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c, fg, bg)

    def box(self, x0, y0, x1, y1, fg, bg=None, style=DOUBLE, fill=None):
        if fill is not None:
            self.fill(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 32, fg, fill)
        for x in range(x0 + 1, x1):
            self.put(x, y0, style["h"], fg, bg)
            self.put(x, y1, style["h"], fg, bg)
        for y in range(y0 + 1, y1):
            self.put(x0, y, style["v"], fg, bg)
            self.put(x1, y, style["v"], fg, bg)
        self.put(x0, y0, style["tl"], fg, bg)
        self.put(x1, y0, style["tr"], fg, bg)
        self.put(x0, y1, style["bl"], fg, bg)
        self.put(x1, y1, style["br"], fg, bg)

    def menu(self, x, y, key, rest, bg=None, restfg=GREEN):
        """A menu entry the way the game's own texts show one: (A)rmor shop."""
        self.put(x, y, "(", LGREEN, bg)
        self.put(x + 1, y, key, YELLOW, bg)
        self.put(x + 2, y, ")", LGREEN, bg)
        self.text(x + 3, y, rest, restfg, bg)

    def title(self, x, y, s, fg, shadow=None):
        """Big letters of the block font, with a shade to the lower right."""
        cx = x
        for c in s:
            g = FONT[c]
            for r, row in enumerate(g):
                for i, p in enumerate(row):
                    if p == "#":
                        if shadow is not None and y + r + 1 < H \
                                and self.ch[y + r + 1][cx + i + 1] == 32:
                            self.put(cx + i + 1, y + r + 1, MEDIUM, shadow)
                        self.put(cx + i, y + r, FULL, fg)
            cx += len(g[0]) + 1
        return cx - x - 1

    def title_width(self, s):
        return sum(len(FONT[c][0]) + 1 for c in s) - 1


class Pixels:
    """Two pixels a cell: drawn with the half-block characters."""

    def __init__(self, canvas, x0=0, y0=0, w=W - 1, h=2 * H):
        self.c, self.x0, self.y0 = canvas, x0, y0
        self.w, self.h = w, h
        self.px = {}

    def set(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[(int(x), int(y))] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(int(y0), int(y1) + 1):
            for x in range(int(x0), int(x1) + 1):
                self.set(x, y, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r * 1.0), int(cx + r * 1.0) + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, colour)

    def ring(self, cx, cy, r, t, colour):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                d = math.hypot(x - cx, y - cy)
                if r - t <= d <= r:
                    self.set(x, y, colour)

    def draw(self):
        """Blends into the canvas: cells whose two pixels are unset keep what is there."""
        rows = self.h // 2
        for cy in range(rows):
            for cx in range(self.w):
                top = self.px.get((cx, 2 * cy))
                bot = self.px.get((cx, 2 * cy + 1))
                if top is None and bot is None:
                    continue
                x, y = self.x0 + cx, self.y0 + cy
                if not (0 <= y < H and 0 <= x < W - 1):
                    continue
                under = self.c.bg[y][x]
                if top is None:
                    top = under
                if bot is None:
                    bot = under
                if top == bot:
                    if top < 8:
                        self.c.put(x, y, 32, GREY, top)
                    else:
                        self.c.put(x, y, FULL, top, BLACK)
                elif top >= 8 and bot < 8:
                    self.c.put(x, y, TOP, top, bot)
                elif bot >= 8 and top < 8:
                    self.c.put(x, y, BOTTOM, bot, top)
                elif top < 8 and bot < 8:
                    self.c.put(x, y, TOP, top, bot)
                else:  # two bright colours: only one can be a foreground
                    self.c.put(x, y, TOP, top, bot & 7)


# ------------------------------------------------------------------------------------
# Output

PC_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]


def sgr(fg, bg):
    return "\x1b[0;%s3%d;4%dm" % ("1;" if fg >= 8 else "", PC_TO_ANSI[fg & 7], PC_TO_ANSI[bg & 7])


def to_ans(cv, first_row=0, last_row=H - 1, clear=True, cursor=None):
    out = ["\x1b[0m"]
    if clear:
        out.append("\x1b[2J\x1b[H")
    else:
        out.append("\x1b[%d;1H" % (first_row + 1))
    cur = None
    for y in range(first_row, last_row + 1):
        end = W - 1
        while end > 0 and cv.ch[y][end - 1] == 32 and cv.bg[y][end - 1] == BLACK:
            end -= 1
        for x in range(end):
            c, f, b = cv.ch[y][x], cv.fg[y][x], cv.bg[y][x]
            want = (f, b)
            if c == 32 and cur is not None and cur[1] == b:
                want = cur
            if want != cur:
                out.append(sgr(*want))
                cur = want
            out.append(chr(c))
        if cur is not None and cur[1] != BLACK:
            out.append("\x1b[0m")
            cur = None
        if y != last_row:
            out.append("\r\n")
    if cursor:
        out.append("\x1b[%d;%dH" % cursor)
    out.append("\x1b[0m")
    return "".join(out).encode("latin-1")


def to_asc(cv, first_row=0, last_row=H - 1, lead_blank=False, end_newline=True):
    lines = []
    for y in range(first_row, last_row + 1):
        s = "".join(ASCII_OF.get(c, chr(c) if 32 <= c < 127 else " ") for c in cv.ch[y])
        lines.append(s.rstrip())
    while lines and not lines[-1]:
        lines.pop()
    while lines and not lines[0]:
        lines.pop(0)
    text = ("\r\n" if lead_blank else "") + "\r\n".join(lines)
    text += "\r\n" if end_newline else " "
    return text.encode("ascii")


def save(name, cv, **kw):
    asc_kw = {k: kw.pop(k) for k in ("lead_blank", "end_newline") if k in kw}
    with open(os.path.join(OUT, name + ".ans"), "wb") as f:
        f.write(to_ans(cv, **kw))
    rows = {k: kw[k] for k in ("first_row", "last_row") if k in kw}
    with open(os.path.join(OUT, name + ".asc"), "wb") as f:
        f.write(to_asc(cv, **rows, **asc_kw))


# ------------------------------------------------------------------------------------
# Scenery


def stars(cv, y0, y1, n, seed):
    rnd = random.Random(seed)
    for _ in range(n):
        x, y = rnd.randrange(1, W - 2), rnd.randrange(y0, y1 + 1)
        if cv.ch[y][x] == 32 and cv.bg[y][x] == BLACK:
            cv.put(x, y, rnd.choice([0xFA, 0xFA, 0xF9, ord("*"), 0x0F]),
                   rnd.choice([WHITE, GREY, DGREY, YELLOW, LCYAN]))


def hills(px, base, layers):
    """Rolling hills: layers of (height, wavelength, phase, colour), back to front."""
    for height, wave, phase, colour in layers:
        for x in range(px.w):
            top = base - height * (0.55 + 0.45 * math.sin(x / wave + phase))
            px.rect(x, top, x, px.h - 1, colour)


def castle(px, x0, ground, scale=1.0, wall=GREY, dark=DGREY, window=YELLOW):
    s = scale
    def r(a, b, c, d, col):
        px.rect(x0 + a * s, ground - b * s, x0 + c * s, ground - d * s, col)
    r(0, 16, 40, 0, wall)                       # curtain wall
    for i in range(0, 41, 4):                   # battlements
        r(i, 18, i + 1, 16, wall)
    for tx in (0, 32):                          # corner towers
        r(tx - 2, 26, tx + 10, 0, wall)
        for i in range(tx - 2, tx + 11, 3):
            r(i, 28, i + 1, 26, wall)
        r(tx + 3, 21, tx + 5, 18, window)
    r(15, 34, 25, 0, dark)                      # keep
    for i in range(15, 26, 3):
        r(i, 36, i + 1, 34, dark)
    r(19, 30, 21, 26, window)
    r(17, 9, 23, 0, BLACK)                      # gate
    r(20, 44, 20, 36, BROWN)                    # flag pole
    r(21, 44, 25, 41, LRED)


def tree(px, x, ground, h=8, leaves=GREEN, trunk=BROWN):
    px.rect(x, ground - h // 2, x + 1, ground, trunk)
    px.disc(x + 0.5, ground - h * 0.7, h * 0.45, leaves)


def house(px, x, ground, w=10, h=6, wall=BROWN, roof=RED, window=YELLOW):
    px.rect(x, ground - h, x + w, ground, wall)
    for i in range(w // 2 + 2):
        px.rect(x - 1 + i, ground - h - i, x + w + 1 - i, ground - h - i, roof)
    px.rect(x + 2, ground - h + 2, x + 3, ground - h + 3, window)
    px.rect(x + w - 3, ground - 3, x + w - 2, ground, BLACK)


def moon(px, x, y, r=4):
    px.disc(x, y, r, YELLOW)
    for yy in range(int(y - r), int(y + r) + 1):
        for xx in range(int(x - r), int(x + r) + 1):
            if (xx - x - 2) ** 2 + (yy - y + 1) ** 2 <= (r - 0.5) ** 2:
                px.px.pop((xx, yy), None)


def logo(cv, y, fg=YELLOW, shadow=BROWN):
    """ZORV in double-size block letters."""
    glyphs = {c: FONT[c] for c in "ZORV"}
    x = (W - 1 - (4 * 10 + 3 * 2)) // 2
    for c in "ZORV":
        for r, row in enumerate(glyphs[c]):
            for i, p in enumerate(row):
                if p == "#":
                    for dx in (0, 1):
                        cv.put(x + 2 * i + dx, y + r, FULL, fg)
                        if y + r + 1 < H and cv.ch[y + r + 1][x + 2 * i + dx + 1] == 32:
                            cv.put(x + 2 * i + dx + 1, y + r + 1, MEDIUM, shadow)
        x += 12
    return x


def frame(cv, fg=BLUE, title=None, tfg=YELLOW):
    cv.box(0, 0, W - 2, H - 1, fg)
    if title:
        t = " " + title + " "
        cv.text((W - 1 - len(t)) // 2, 0, t, tfg)


def press_key(cv, y, text="Press any key to begin your quest"):
    cv.center(y, text, LGREEN)


# ------------------------------------------------------------------------------------
# The screens


def opening_night():
    cv = Canvas()
    px = Pixels(cv)
    stars(cv, 0, 12, 60, 1)
    moon(px, 70, 18, 4)
    hills(px, 40, [(10, 7, 1.0, DGREY), (7, 5, 2.5, BLUE)])
    castle(px, 28, 39, 0.55)
    px.rect(0, 39, W - 2, 45, GREEN)
    for x in (6, 14, 60, 70):
        tree(px, x, 40, 8)
    px.draw()
    logo(cv, 1)
    cv.center(7, "~ Knights, monsters and a machine that travels through time ~", LCYAN)
    cv.fill(0, 21, W - 2, 22, 32, GREY, BLACK)
    cv.center(21, "Press any key to enter the realm of King Osric", LGREEN)
    cv.center(22, "Zorv 1.50  -  a door game for bulletin boards", DGREY)
    return cv


def opening_module():
    cv = Canvas()
    frame(cv, BROWN)
    logo(cv, 2, LCYAN, BLUE)
    cv.center(8, "The clockmaker of Thornwick has built a machine", GREY)
    cv.center(9, "that can carry a page eight hundred years into the future.", GREY)
    px = Pixels(cv, 20, 10, 40, 20)
    px.rect(8, 4, 31, 18, BROWN)
    px.rect(10, 6, 29, 16, YELLOW)
    px.ring(19.5, 11, 5, 1.5, RED)
    px.rect(19, 7, 20, 11, BLACK)
    px.rect(20, 11, 24, 11, BLACK)
    px.rect(12, 0, 13, 4, GREY)
    px.rect(26, 0, 27, 4, GREY)
    px.disc(12.5, 0, 1.5, LRED)
    px.disc(26.5, 0, 1.5, LGREEN)
    px.rect(6, 18, 33, 19, DGREY)
    px.draw()
    for x, c in ((10, "1300"), (60, "2000")):
        cv.text(x, 14, c, YELLOW)
    cv.text(9, 15, "12th century", BROWN)
    cv.text(59, 15, "20th century", LCYAN)
    cv.center(21, "Press any key to wind the great brass spring", LGREEN)
    return cv


def opening_dragon():
    cv = Canvas()
    px = Pixels(cv)
    stars(cv, 0, 20, 40, 3)
    # A mountain with the dragon's fire on top.
    for x in range(px.w):
        top = 44 - max(0, 26 - abs(x - 52) * 0.9)
        px.rect(x, top, x, 45, DGREY)
    px.disc(52, 18, 3, LRED)
    px.disc(52, 17, 2, YELLOW)
    # The dragon: body, wings, neck and head.
    for i in range(16):
        px.disc(14 + i * 1.2, 30 - math.sin(i / 3) * 3, 2.5 - i * 0.08, RED)
    for i in range(12):
        px.rect(12 + i, 28 - i * 1.3, 13 + i, 28, RED)
        px.rect(24 + i, 16 + i * 0.9, 25 + i, 28, RED if i % 3 else LRED)
    px.disc(9, 22, 3, RED)
    px.rect(4, 21, 8, 23, RED)
    px.set(9, 21, YELLOW)
    for i in range(6):
        px.rect(0, 22 - i // 2, 3 - i // 2, 22 + i // 2, YELLOW if i < 3 else LRED)
    px.draw()
    logo(cv, 1, LRED, RED)
    cv.center(7, " Behind the last Golden Gate lies the Vaelbrand. ", YELLOW, BLACK)
    cv.center(8, " Between you and the gate lies Vorgath the Elder Dragon. ", LRED, BLACK)
    cv.center(22, " Press any key, if you dare ", LGREEN, BLACK)
    return cv


def opening_village():
    cv = Canvas()
    px = Pixels(cv)
    cv.fill(0, 0, W - 2, 13, 32, GREY, BLUE)
    px.disc(72, 20, 4, YELLOW)
    hills(px, 32, [(8, 9, 0.3, GREEN), (5, 6, 2.0, GREEN)])
    px.rect(0, 32, W - 2, 45, GREEN)
    for i, x in enumerate((4, 18, 32, 48, 62)):
        house(px, x, 40, 10, 6, BROWN, RED if i % 2 else MAGENTA)
    for x in (15, 29, 45, 59, 74):
        tree(px, x, 42, 9, LGREEN)
    px.rect(0, 43, W - 2, 45, BROWN)
    px.draw()
    logo(cv, 1, YELLOW, BROWN)
    cv.center(7, " The village of Thornwick wakes. A page dreams of knighthood. ", WHITE, BLUE)
    cv.center(22, "Press any key to get out of bed", LGREEN)
    return cv


def intro():
    cv = Canvas()
    cv.box(8, 2, 70, 18, LBLUE)
    cv.title(13, 3, "THORNWICK", YELLOW, BROWN)
    cv.center(9, "King Osric seeks a new knight for the realm.", LCYAN)
    cv.text(9, 10, "".join(chr(0xC4) for _ in range(61)), BLUE)
    items = [("P", "lay the game"), ("I", "nstructions"), ("L", "ist of players"),
             ("V", "iew your stats"), ("R", "ead your mail"), ("S", "end mail")]
    for i, (k, t) in enumerate(items):
        cv.menu(17 + (i % 2) * 26, 12 + i // 2 * 2, k, t)
    cv.center(17, "New here? Press I before you set out.", DGREY)
    return cv


def village():
    cv = Canvas()
    px = Pixels(cv, 56, 0, 23, 12)
    house(px, 2, 11, 8, 5, BROWN, RED)
    tree(px, 13, 11, 7)
    house(px, 16, 11, 5, 3, BROWN, MAGENTA)
    px.draw()
    t = "THORNWICK"
    cv.title(2, 0, t, YELLOW, BROWN)
    cv.box(1, 6, 77, 18, GREEN, style=DOUBLE)
    cv.text(3, 6, " The Village Square ", LGREEN)
    left = [("H", "ills and the caves"), ("W", "eapon shop"), ("A", "rmor shop"),
            ("B", "ank of Thornwick"), ("C", "astle Greystane"), ("P", "ub: The Crooked Tankard"),
            ("T", "ime module")]
    right = [("L", "ook for someone to fight"), ("D", "aily news"), ("R", "ead your mail"),
             ("S", "end mail"), ("U", "sers on today"), ("Y", "our list of all players"),
             ("V", "iew your stats"), ("*", " another player's stats")]
    for i, (k, tx) in enumerate(left):
        cv.menu(5, 8 + i + (i > 2) * 0, k, tx)
    for i, (k, tx) in enumerate(right):
        cv.menu(42, 8 + i, k, tx)
    cv.text(5, 17, "Fights, quests and the king await.", DGREY)
    for y in range(7, 18):
        cv.put(39, y, SINGLE["v"], DGREY)
    return cv


def hills_screen():
    cv = Canvas()
    px = Pixels(cv)
    cv.fill(0, 0, W - 2, 8, 32, GREY, BLUE)
    px.disc(12, 6, 4, YELLOW)
    hills(px, 26, [(14, 8, 0.5, DGREY), (10, 6, 2.0, GREEN), (6, 4, 4.0, GREEN)])
    px.rect(0, 30, W - 2, 41, GREEN)
    for i in range(12):  # the path up into the hills
        px.rect(36 - i, 41 - i, 42 + i // 2 - i, 41 - i, BROWN)
    for x, y in ((8, 34), (20, 36), (60, 33), (70, 37), (52, 39)):
        tree(px, x, y, 8, LGREEN)
    px.disc(58, 24, 4, BLACK)  # a cave mouth
    px.rect(54, 24, 62, 28, BLACK)
    px.draw()
    t = "THE HILLS"
    cv.title((W - 1 - cv.title_width(t)) // 2, 1, t, WHITE, BLUE)
    cv.center(7, " The Grimstone Hills: monsters in the heather, people in the caves ",
              YELLOW, BLUE)
    return cv


KEY_NAMES = ["ACORN", "FISH", "CRESCENT", "OWL", "STAR", "SERPENT", "CROWN", "FLAME",
             "SNOWFLAKE", "ROSE", "SKULL", "DRAGON"]
KEY_SAYS = [
    "A bronze key whose bow is an acorn in its cup.",
    "A key whose bow is a fish leaping from the waves.",
    "A silver key crowned with a crescent moon, horns up.",
    "An iron key with the head of an owl, eyes wide.",
    "A golden key whose bow is a star of five points.",
    "A black key whose shaft is a serpent, coiled.",
    "A key topped by a little crown of three points.",
    "A key of red copper; its bow is a flame of three tongues.",
    "A silver key whose bow is a snowflake of six arms.",
    "A key whose bow is a rose; thorns grow on its shaft.",
    "A key whose bow is a grinning skull over two bones.",
    "A key whose bow is a dragon's head with ruby eyes.",
]
KEY_METAL = [BROWN, LCYAN, WHITE, DGREY, YELLOW, DGREY, YELLOW, LRED, WHITE, LRED, WHITE, YELLOW]
ROMAN = ["I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"]


def key_bow(px, n, cx, cy, metal):
    """The bow of key n (0-based) around the point (cx, cy), about 14 pixels across."""
    if n == 0:  # acorn
        px.disc(cx, cy + 2, 5, metal)
        px.rect(cx - 6, cy - 4, cx + 6, cy - 1, BROWN if metal != BROWN else YELLOW)
        px.rect(cx - 1, cy - 6, cx, cy - 4, BROWN)
    elif n == 1:  # fish
        for i in range(-7, 6):
            h = int(3.5 * math.cos(i / 4.0))
            px.rect(cx + i, cy - h, cx + i, cy + h, metal)
        for i in range(4):
            px.rect(cx + 6 + i, cy - 1 - i, cx + 6 + i, cy + 1 + i, metal)
        px.set(cx - 4, cy - 1, BLACK)
    elif n == 2:  # crescent
        px.disc(cx, cy, 7, metal)
        for y in range(int(cy - 8), int(cy + 2)):
            for x in range(int(cx - 8), int(cx + 9)):
                if (x - cx) ** 2 + (y - cy + 4) ** 2 <= 30:
                    px.px.pop((x, y), None)
    elif n == 3:  # owl
        px.disc(cx, cy, 6, metal)
        px.rect(cx - 6, cy - 8, cx - 4, cy - 5, metal)
        px.rect(cx + 4, cy - 8, cx + 6, cy - 5, metal)
        px.disc(cx - 2.5, cy - 1, 2, YELLOW)
        px.disc(cx + 2.5, cy - 1, 2, YELLOW)
        px.set(cx - 2.5, cy - 1, BLACK)
        px.set(cx + 2.5, cy - 1, BLACK)
        px.set(cx, cy + 2, BROWN)
    elif n == 4:  # star
        for a in range(5):
            ang = -math.pi / 2 + a * 2 * math.pi / 5
            for t in range(9):
                px.disc(cx + math.cos(ang) * t, cy + math.sin(ang) * t, 1.6 - t * 0.15, metal)
        px.disc(cx, cy, 3, metal)
    elif n == 5:  # serpent
        px.ring(cx, cy, 6, 2, metal)
        px.disc(cx + 5, cy - 5, 2, LGREEN)
        px.set(cx + 6, cy - 6, LRED)
    elif n == 6:  # crown
        px.rect(cx - 6, cy, cx + 6, cy + 4, metal)
        for dx in (-6, 0, 6):
            for i in range(5):
                px.rect(cx + dx - (4 - i) // 2, cy - i, cx + dx + (4 - i) // 2, cy - i, metal)
        px.set(cx, cy + 2, LRED)
        px.set(cx - 4, cy + 2, LBLUE)
        px.set(cx + 4, cy + 2, LGREEN)
    elif n == 7:  # flame
        for dx, h in ((-4, 7), (0, 11), (4, 8)):
            for i in range(h):
                wdt = max(0, (h - i) // 3)
                px.rect(cx + dx - wdt, cy + 4 - i, cx + dx + wdt, cy + 4 - i,
                        YELLOW if i > h - 3 else metal)
        px.rect(cx - 6, cy + 4, cx + 6, cy + 6, metal)
    elif n == 8:  # snowflake
        for a in range(6):
            ang = a * math.pi / 3
            for t in range(8):
                px.set(cx + math.cos(ang) * t, cy + math.sin(ang) * t * 0.9, metal)
            for s in (-1, 1):
                bx, by = cx + math.cos(ang) * 5, cy + math.sin(ang) * 5 * 0.9
                for t in range(3):
                    px.set(bx + math.cos(ang + s * 0.8) * t, by + math.sin(ang + s * 0.8) * t, metal)
    elif n == 9:  # rose
        px.disc(cx, cy, 6, metal)
        px.ring(cx, cy, 4, 1, RED)
        px.ring(cx, cy, 2, 1, RED)
        px.rect(cx - 8, cy + 4, cx - 5, cy + 5, GREEN)
        px.rect(cx + 5, cy + 4, cx + 8, cy + 5, GREEN)
    elif n == 10:  # skull
        px.disc(cx, cy - 1, 6, metal)
        px.rect(cx - 4, cy + 3, cx + 4, cy + 6, metal)
        px.disc(cx - 2.5, cy - 1, 1.5, BLACK)
        px.disc(cx + 2.5, cy - 1, 1.5, BLACK)
        px.set(cx, cy + 2, BLACK)
        for i in range(-9, 10):
            px.set(cx + i, cy + 8 + abs(i) // 5 * 0, metal if abs(i) > 6 else metal)
    else:  # dragon
        px.disc(cx - 1, cy, 6, metal)
        px.rect(cx + 3, cy - 1, cx + 10, cy + 3, metal)
        px.rect(cx - 6, cy - 8, cx - 4, cy - 4, metal)
        px.rect(cx - 1, cy - 9, cx + 1, cy - 5, metal)
        px.disc(cx + 1, cy - 1, 1.2, LRED)
        px.set(cx + 10, cy + 3, WHITE)


def key_picture(n):
    cv = Canvas()
    cv.fill(2, 0, 76, 18, 32, BROWN, BROWN)          # the page
    cv.box(3, 0, 75, 18, YELLOW, BROWN, DOUBLE)
    cv.text(33, 0, " Plate %s " % ROMAN[n], WHITE, BROWN)
    name = "THE %s KEY" % KEY_NAMES[n]
    cv.center(2, name, WHITE, BROWN)
    cv.center(3, "".join(chr(0xCD) for _ in range(len(name) + 4)), YELLOW, BROWN)
    px = Pixels(cv, 5, 4, 69, 20)
    px.rect(0, 0, 68, 19, BLACK)                      # the picture on its dark ground
    metal = KEY_METAL[n]
    cx, cy = 14, 10
    px.rect(cx + 6, cy - 1, cx + 40, cy + 1, metal)   # shaft
    for i, d in enumerate((5, 3, 6, 4)[: 2 + n % 3]):  # teeth
        px.rect(cx + 33 - i * 3, cy + 2, cx + 34 - i * 3, cy + 1 + d, metal)
    px.rect(cx + 40, cy - 2, cx + 42, cy + 4, metal)
    key_bow(px, n, cx, cy, metal)
    px.draw()
    cv.text(6, 14, KEY_SAYS[n].center(67), YELLOW, BROWN)
    cv.text(6, 15, ("It opens the Golden Gate of level %d." % (n + 1)).center(67), WHITE, BROWN)
    cv.text(6, 16, "From the Book of Keys of the Twelfth Century".center(67), BLACK, BROWN)
    q = "You hold the book next to the shopkeeper's key. Is it the same key? "
    cv.text(2, 19, q, LCYAN)
    return cv, (20, 3 + len(q))


CITIES = ["NEW YORK", "DETROIT", "CHICAGO", "NASHVILLE", "HOLLYWOOD"]


def plane(px, x, y, colour=WHITE):
    px.rect(x, y, x + 22, y + 2, colour)              # fuselage
    px.rect(x + 22, y + 1, x + 24, y + 2, colour)
    for i in range(6):
        px.rect(x + 8 + i, y + 3 + i, x + 12 + i, y + 3 + i, GREY)   # wing
        px.rect(x + 10 + i, y - 1 - i, x + 14 + i, y - 1 - i, GREY)
    for i in range(4):
        px.rect(x + i, y - 1 - i, x + 2 + i, y - 1 - i, colour)      # tail
    for i in range(3, 20, 3):
        px.set(x + i, y + 1, LBLUE)


def airport(n):
    cv = Canvas()
    city = CITIES[n]
    name = city + " AIRPORT"
    cv.fill(0, 0, W - 2, 1, 32, WHITE, BLUE)
    cv.center(0, name, YELLOW, BLUE)
    cv.center(1, "Arrivals  -  Departures  -  Baggage  -  Taxis", LCYAN, BLUE)
    px = Pixels(cv, 52, 2 if n == 0 else 11, 27, 16)
    plane(px, 1, 5)
    px.draw()
    px = Pixels(cv, 0, 19, W - 1, 4)
    px.rect(0, 2, W - 2, 3, DGREY)
    for x in range(2, W - 2, 8):
        px.rect(x, 2, x + 3, 2, YELLOW)
    px.draw()
    if n == 0:
        col = 12
        cv.box(col - 2, 2, 49, 9, LBLUE, style=SINGLE)
        cv.text(col, 2, " Departures ", YELLOW)
        flights = [("C", "hicago           Gate 12"), ("D", "etroit           Gate 7"),
                   ("H", "ollywood         Gate 31"), ("N", "ashville         Gate 19")]
        for i, (k, t) in enumerate(flights):
            cv.menu(col, 3 + i, k, t, restfg=WHITE)
        cv.text(col, 8, "Free flights for time travellers.", DGREY)
        rest = [("L", "ook around the benches"), ("R", "ent a room at the motel"),
                ("V", "iew your stats"), ("W", "ho else is playing"),
                ("G", "o back to the cab stand")]
        for i, (k, t) in enumerate(rest):
            cv.menu(col, 13 + i, k, t)
    else:
        col = 14
        cv.text(col, 3, "Welcome to " + city.title() + ".", WHITE)
        cv.text(col, 5, "The motel is right across the street.", GREY)
        rest = [("B", "ook a room at the motel"), ("L", "ook around the benches"),
                ("R", "eturn flight to New York"), ("V", "iew your stats"),
                ("W", "ho else is playing"), ("G", "o back to the cab stand")]
        for i, (k, t) in enumerate(rest):
            cv.menu(col, 10 + i, k, t)
        city_sign(cv, n)
    return cv


def city_sign(cv, n):
    px = Pixels(cv, 50, 1, 28, 12)
    if n == 1:  # Detroit: a car
        px.rect(4, 6, 22, 9, LRED)
        px.rect(8, 3, 18, 6, LRED)
        px.rect(10, 4, 16, 5, LCYAN)
        px.disc(8, 10, 2, DGREY)
        px.disc(19, 10, 2, DGREY)
    elif n == 2:  # Chicago: a tall tower
        px.rect(10, 1, 16, 11, DGREY)
        px.rect(12, 0, 12, 1, WHITE)
        px.rect(14, 0, 14, 1, WHITE)
        for y in range(2, 11, 2):
            px.rect(11, y, 15, y, YELLOW)
    elif n == 3:  # Nashville: a guitar
        px.disc(8, 7, 4, BROWN)
        px.disc(12, 6, 3, BROWN)
        px.disc(8, 7, 1, BLACK)
        px.rect(13, 5, 24, 6, YELLOW)
        px.rect(24, 4, 26, 7, BROWN)
    elif n == 4:  # Hollywood: a star
        for a in range(5):
            ang = -math.pi / 2 + a * 2 * math.pi / 5
            for t in range(6):
                px.disc(14 + math.cos(ang) * t, 6 + math.sin(ang) * t, 1.2, YELLOW)
    px.draw()


def castle_screen(knight):
    cv = Canvas()
    px = Pixels(cv)
    stars(cv, 0, 8, 25, 7)
    castle(px, 50, 36, 0.7)
    px.rect(0, 36, W - 2, 37, GREEN)
    px.draw()
    t = "GREYSTANE"
    cv.title(2, 0, t, GREY, DGREY)
    cv.text(2, 6, "The castle of King Osric", LCYAN)
    cv.box(2, 9, 36, 18, LBLUE, style=DOUBLE)
    cv.text(4, 9, " The Great Hall ", YELLOW)
    cv.menu(5, 11, "G", "o see the king")
    cv.menu(5, 12, "T", "raining grounds")
    if knight:
        cv.menu(5, 13, "C", "ontest rules for knights")
        cv.menu(5, 14, "R", "eturn to the village")
        cv.text(5, 16, "The guards salute you, Sir.", YELLOW)
    else:
        cv.menu(5, 13, "R", "eturn to the village")
        cv.text(5, 16, "The guards eye you: a page.", DGREY)
    cv.fill(0, 19, W - 2, 22, 32, GREY, BLACK)
    if knight:
        cv.center(19, "*  Knights of the Round Table are ever welcome here  *", YELLOW)
    return cv


def pub():
    cv = Canvas()
    cv.fill(0, 0, W - 2, 20, 32, GREY, BLACK)
    t = "THE TANKARD"
    cv.title(2, 0, t, BROWN, RED)
    cv.text(4, 6, "The Crooked Tankard, where Babs the barmaid keeps the ale flowing.",
            YELLOW)
    # A tankard of ale.
    px = Pixels(cv, 56, 7, 22, 26)
    px.rect(3, 5, 14, 22, YELLOW)
    px.rect(3, 2, 14, 5, WHITE)
    px.disc(5, 2, 2, WHITE)
    px.disc(10, 1, 2, WHITE)
    px.disc(13, 2, 2, WHITE)
    px.ring(16, 13, 5, 2, BROWN)
    px.rect(3, 22, 14, 23, BROWN)
    for x in (6, 10):
        px.rect(x, 8, x, 20, BROWN)
    px.draw()
    cv.box(3, 8, 50, 17, BROWN, style=SINGLE)
    cv.text(5, 8, " Babs asks what it will be ", LGREEN)
    items = [("D", "rink a pitcher of ale"), ("E", "at a steak dinner"), ("P", "lay darts with Babs"),
             ("T", "alk wall: read what folk are saying"), ("R", "eturn to the village")]
    for i, (k, tx) in enumerate(items):
        cv.menu(6, 10 + i, k, tx)
    cv.text(6, 16, "Ale and steak cost more the higher your level.", DGREY)
    return cv


def time_module(back):
    cv = Canvas()
    frame(cv, BROWN, "THE TIME MODULE", YELLOW)
    cv.title(24, 2, "BACK" if back else "FORTH", YELLOW if not back else LCYAN, BROWN)
    # The dial: the year is printed at column 12, row 12.
    cv.box(8, 9, 18, 14, YELLOW, style=DOUBLE)
    cv.text(10, 10, "YEAR", BROWN)
    cv.text(9, 13, chr(0xC4) * 9, BROWN)
    gears = Pixels(cv, 26, 9, 50, 12)
    for gx, gy, r in ((8, 6, 5), (20, 5, 4), (31, 7, 5), (42, 5, 4)):
        gears.ring(gx, gy, r, 2, BROWN)
        gears.disc(gx, gy, 1, YELLOW)
    gears.draw()
    if back:
        cv.text(24, 16, "Homeward! The centuries unwind like a spool of thread.", WHITE)
        cv.text(24, 17, "Thornwick, 12th century, is waiting.", GREY)
    else:
        cv.text(24, 16, "The brass spring uncoils and the walls begin to hum.", WHITE)
        cv.text(24, 17, "Next stop: New York, 20th century.", GREY)
    cv.fill(1, 19, W - 3, 21, 32, GREY, BLACK)
    cv.text(3, 21, "When the dial stops, press any key to open the hatch.", LGREEN)
    return cv


def skyline():
    cv = Canvas()
    px = Pixels(cv, 0, 0, W - 1, 36)
    stars(cv, 0, 5, 20, 11)
    rnd = random.Random(5)
    x = 0
    while x < W - 2:
        w = rnd.randint(4, 9)
        h = rnd.randint(10, 26)
        col = rnd.choice([DGREY, BLUE, DGREY, CYAN])
        px.rect(x, 35 - h, x + w - 1, 35, col)
        for wy in range(35 - h + 2, 34, 3):
            for wx in range(x + 1, x + w - 1, 2):
                if rnd.random() < 0.55:
                    px.set(wx, wy, YELLOW)
        x += w + rnd.randint(0, 1)
    # a spire for the tallest building
    px.rect(38, 4, 44, 35, GREY)
    px.rect(40, 0, 42, 4, GREY)
    px.rect(41, 0, 41, 0, WHITE)
    px.draw()
    cv.fill(0, 18, W - 2, 22, 32, GREY, BLACK)
    cv.text(2, 0, " New York City - the 20th century ", YELLOW, BLUE)
    cv.text(2, 17, " Taxis honk, the subway rumbles, and nobody looks twice at your armor. ",
            LCYAN, BLACK)
    return cv


def main():
    os.makedirs(OUT, exist_ok=True)
    save("ZORVOPEN", opening_night())
    save("zorv1", opening_module())
    save("zorv2", opening_dragon())
    save("zorv3", opening_village())
    save("zrvintro", intro(), first_row=2, last_row=18, clear=False, cursor=(20, 1),
         lead_blank=True)
    save("zorvmen1", village(), last_row=18, cursor=(18, 1))
    save("hillsmen", hills_screen(), last_row=20, cursor=(20, 1))
    for n in range(12):
        cv, cursor = key_picture(n)
        save("zrvkey%d" % (n + 1), cv, last_row=19, cursor=cursor, end_newline=False)
    for n in range(5):
        save("airport%d" % (n + 1), airport(n), last_row=21)
    save("zorvmen2", castle_screen(False), last_row=19, cursor=(20, 1))
    save("zorvmenc", castle_screen(True), last_row=19, cursor=(20, 1))
    save("zorvbar", pub(), last_row=19, cursor=(21, 1))
    save("timemod1", time_module(False), last_row=22, cursor=(12, 12))
    save("timemod2", time_module(True), last_row=22, cursor=(12, 12))
    save("skyline", skyline(), last_row=17, cursor=(15, 1))


if __name__ == "__main__":
    main()
