#!/usr/bin/env python3
# Writes the door's screen files, data/door/SCREENS/*.ANS and *.ASC (the sample door directory), in code page 437 with
# CR LF line ends. Each ANSI line starts with an escape sequence and ends in plain
# text, so the screen-file display counts it as one finished line.
import os
E = "\x1b["
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "door", "SCREENS")
os.makedirs(out, exist_ok=True)

def cp(s):
    return s.encode("cp437")

def sgr(*codes):
    return E + ";".join(str(c) for c in codes) + "m"

FONT = {
 "Q": [" ███ ", "█   █", "█ █ █", "█  █ ", " ██ █"],
 "U": ["█   █", "█   █", "█   █", "█   █", " ███ "],
 "I": ["█████", "  █  ", "  █  ", "  █  ", "█████"],
 "Z": ["█████", "   █ ", "  █  ", " █   ", "█████"],
 "M": ["█   █", "██ ██", "█ █ █", "█   █", "█   █"],
 "E": ["█████", "█    ", "████ ", "█    ", "█████"],
 "R": ["████ ", "█   █", "████ ", "█  █ ", "█   █"],
}
INNER = 76  # columns between the two frame bars; lines are 78 wide

# Every line starts by resetting the colour: the margin blank in column 1 would
# otherwise take the frame's blue from the end of the line before.
MARGIN = sgr(0) + " "

def frame_line(content_ansi, visible_len, frame=(1, 36), bg=44):
    pad = INNER - visible_len
    left = pad // 2
    right = pad - left
    return (MARGIN + sgr(0, *frame, bg) + "║" + sgr(0, 37, bg) + " " * left + content_ansi +
            sgr(0, 37, bg) + " " * right + sgr(0, *frame, bg) + "║")

def top(title=""):
    t = f"╡ {title} ╞" if title else ""
    width = INNER - len(t)
    l = width // 2
    return (MARGIN + sgr(0, 1, 36, 44) + "╔" + "═" * l + (sgr(0, 1, 33, 44) + t + sgr(0, 1, 36, 44) if t else "") +
            "═" * (width - l) + "╗")

def bottom():
    return MARGIN + sgr(0, 1, 36, 44) + "╚" + "═" * INNER + "╝"

def text(s, *codes):
    return frame_line(sgr(0, *codes, 44) + s, len(s))

def blank():
    return frame_line("", 0)

def banner(word):
    colours = [(1, 33), (1, 33), (0, 33), (1, 31), (0, 31)]
    rows = []
    for r in range(5):
        s = " ".join(FONT[c][r] for c in word)
        rows.append(frame_line(sgr(0, *colours[r], 44) + s, len(s)))
    return rows

def write(name, lines):
    data = b"".join(cp(l) + b"\r\n" for l in lines)
    open(os.path.join(out, name), "wb").write(data)

welcome = [top("Welcome"), blank()] + banner("QUIZMERE") + [
    blank(),
    text("a multiple-choice trivia door", 1, 37),
    blank(),
    text("Potpourri · Science and Nature · Sports and Recreation · Entertainment", 0, 36),
    blank(),
    text("1,750 questions, four answers each, and only one of them is right.", 0, 37),
    text("A right answer scores 7 points; a wrong one costs you 3.", 0, 37),
    text("The fifteen best games are crowned on the standings board.", 1, 33),
    blank(),
    text("Good luck!", 1, 32),
    bottom(),
]
write("WELCOME.ANS", welcome)

instruct = [top("How to play"),
    text("Pick a subject on the menu, or one of the mixes of them:", 1, 37),
    text("1 Potpourri    2 Science and Nature    3 Sports and Recreation", 0, 36),
    text("4 Entertainment    5 = 1+2    6 = 3+4    7 = 1+2+3    8 = everything", 0, 36),
    blank(),
    text("Each question shows four answers. Press 1, 2, 3 or 4 to guess.", 1, 37),
    text("Right: +7 points.   Wrong: -3 points.  Scores can go below zero!", 1, 33),
    blank(),
    text("A game is scored when you answer 25 questions, or all of them when", 0, 37),
    text("the board sets fewer per game. Quit early and the game is not kept.", 0, 37),
    text("The best fifteen scores of all callers make the standings board.", 0, 37),
    blank(),
    text("Keys while a question is up:", 1, 37),
    text("1-4  your guess     R  redraw the screen     Q  quit the game", 1, 32),
    blank(),
    text("No guess within 30 seconds and the question simply waits for you;", 0, 37),
    text("three minutes without a key and you are returned to the board.", 0, 37),
    bottom(),
]
write("INSTRUCT.ANS", instruct)

def plain(lines):
    return [l for l in lines]

welcome_asc = [
    "",
    "                              Q U I Z M E R E",
    "                       a multiple-choice trivia door",
    "",
    "   Potpourri - Science and Nature - Sports and Recreation - Entertainment",
    "",
    "     1,750 questions, four answers each, and only one of them is right.",
    "         A right answer scores 7 points; a wrong one costs you 3.",
    "       The fifteen best games are crowned on the standings board.",
    "",
    "                                 Good luck!",
    "",
]
write("WELCOME.ASC", welcome_asc)
instruct_asc = [
    "HOW TO PLAY",
    "",
    "Pick a subject on the menu, or one of the mixes of them:",
    "  1 Potpourri    2 Science and Nature    3 Sports and Recreation",
    "  4 Entertainment    5 = 1+2    6 = 3+4    7 = 1+2+3    8 = everything",
    "",
    "Each question shows four answers. Press 1, 2, 3 or 4 to guess.",
    "Right: +7 points.   Wrong: -3 points.  Scores can go below zero!",
    "",
    "A game is scored when you answer 25 questions, or all of them when",
    "the board sets fewer per game. Quit early and the game is not kept.",
    "The best fifteen scores of all callers make the standings board.",
    "",
    "Keys while a question is up:",
    "  1-4  your guess     R  redraw the screen     Q  quit the game",
    "",
    "No guess within 30 seconds and the question simply waits for you;",
    "three minutes without a key and you are returned to the board.",
]
write("INSTRUCT.ASC", instruct_asc)
print("ok")
