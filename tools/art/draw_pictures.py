#!/usr/bin/env python3
"""Drawing aid for the map and the tree: draws map_picture.txt and tree_picture.txt, the
pictures' editable sources in art/. Those files are the truth from then on (edit them, not this),
so it writes into art/ only when asked with --overwrite-art; otherwise into a folder named."""
import argparse
import math
import os
import random
import sys

W, H = 320, 200


def canvas():
    return [[0] * W for _ in range(H)]


def put(img, x, y, c):
    if 0 <= x < W and 0 <= y < H:
        img[y][x] = c


def lerp_table(points, y):
    """Piecewise-linear x for y through (y, x) points."""
    for (y0, x0), (y1, x1) in zip(points, points[1:]):
        if y0 <= y <= y1:
            return x0 + (x1 - x0) * (y - y0) / (y1 - y0) if y1 != y0 else x0
    return None


def inside_polygon(px, py, poly):
    inside = False
    n = len(poly)
    for i in range(n):
        x0, y0 = poly[i]
        x1, y1 = poly[(i + 1) % n]
        if (y0 > py) != (y1 > py):
            xc = x0 + (py - y0) * (x1 - x0) / (y1 - y0)
            if px < xc:
                inside = not inside
    return inside


def fill_polygon(img, poly, colour_of):
    xs = [p[0] for p in poly]
    ys = [p[1] for p in poly]
    for y in range(int(min(ys)), int(max(ys)) + 1):
        for x in range(int(min(xs)), int(max(xs)) + 1):
            if inside_polygon(x + 0.5, y + 0.5, poly):
                put(img, x, y, colour_of(x, y))


def thick_line(img, x0, y0, x1, y1, width0, width1, colour_of):
    steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
    for i in range(steps + 1):
        t = i / steps
        x = x0 + (x1 - x0) * t
        y = y0 + (y1 - y0) * t
        r = (width0 + (width1 - width0) * t) / 2
        for yy in range(int(y - r), int(y + r) + 1):
            for xx in range(int(x - r), int(x + r) + 1):
                if (xx + 0.5 - x) ** 2 + (yy + 0.5 - y) ** 2 <= r * r + 0.25:
                    put(img, xx, yy, colour_of(xx, yy))


def checker12(x, y):
    return 1 if (x + y) % 2 == 0 else 2


# ---------------------------------------------------------------- the map
def draw_map():
    img = canvas()
    rnd = random.Random(1492)
    coast = [(0, 281), (8, 278), (16, 277), (24, 276), (32, 279), (40, 283), (48, 288), (56, 296)]
    hatch = lambda x, y: 0 if (x + y) % 4 == 0 else 3

    def grid(x, y):
        if y in (16, 24, 32, 40, 48):
            return 3 if x % 2 == 1 else 1
        if y % 2 == 0 and x % 8 == 5:
            return 3
        return 1

    # The coast between the given points wanders by a pixel, as coasts do.
    for y in range(0, 56):
        left = round(lerp_table(coast, y))
        if y % 8 not in (0,):
            left = max(276, left + rnd.choice((-1, 0, 0, 1)))
        for x in range(left, W):
            if y <= 7:
                c = hatch(x, y)
            elif y == 8:
                c = 3 if x % 2 == 0 else 1
            else:
                c = grid(x, y)
            put(img, x, y, c)

    # South of the border: the mainland east of the gulf and the peninsula west of it.
    mainland = [(56, 308), (64, 312), (70, 318), (73, 320), (76, 320)]
    pen_east = [(56, 303), (64, 308), (70, 314), (73, 316), (76, 316)]
    for y in range(56, 77):
        m = round(lerp_table(mainland, y))
        for x in range(m, W):
            put(img, x, y, hatch(x, y))
        west = 296 + (y - 56)
        east = round(lerp_table(pen_east, y))
        for x in range(west, east + 1):
            put(img, x, y, 1 if x == west else hatch(x, y))
    return img


def draw_indonesia(img):
    rnd = random.Random(1945)
    # Sumatra: from the left edge slanting down to its tip at (20, 161).
    fill_polygon(img, [(0, 137.6), (5, 139), (11, 144), (17, 150), (21, 157), (21, 161.6),
                       (17, 161), (11, 158), (5, 155), (0, 152.5)], checker12)
    # Borneo: broad and round, its north solid brown and hatched.
    def borneo(x, y):
        if 31 <= x <= 47 and y <= 149:
            if y <= 142 and 33 <= x <= 44:
                return 3
            return 1 if (x + y) % 3 == 0 else 3
        return checker12(x, y)
    cx, cy, rx, ry = 37.5, 147.5, 12.0, 11.0
    for y in range(137, 159):
        for x in range(26, 50):
            d = ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2
            wobble = 0.08 * math.sin(x * 1.3 + y * 0.7)
            if d <= 1.0 + wobble:
                put(img, x, y, borneo(x, y))
    # Java, thin and long, and the chain east of it.
    fill_polygon(img, [(19, 162), (30, 162), (40, 163), (47, 164.5), (47, 167), (38, 166.5),
                       (28, 165.5), (19, 164.5)], checker12)
    for (x0, y0, x1, y1) in [(52, 164, 55, 166), (57, 165, 59, 167), (61, 165, 64, 168),
                             (66, 166, 68, 168)]:
        for y in range(y0, y1 + 1):
            for x in range(x0, x1):
                put(img, x, y, checker12(x, y))
    # Sulawesi: four arms from the middle.
    for (x0, y0, x1, y1) in [(56.5, 146, 57.5, 139.5), (57.5, 139.5, 68, 139), (57, 146, 66, 146.5),
                             (56, 147, 54.5, 156), (57.5, 148, 63.5, 155)]:
        thick_line(img, x0, y0, x1, y1, 2.6, 2.2, checker12)
    # Two specks east of it.
    for (x0, y0) in [(70, 143), (76, 151)]:
        for y in range(y0, y0 + 3):
            for x in range(x0, x0 + 3):
                put(img, x, y, checker12(x, y))
    # New Guinea: the west green on the sea, the east brown and red.
    def guinea(x, y):
        if x <= 100:
            return 1 if (x + y) % 2 == 0 else 0
        return 3 if rnd.random() < 0.55 else 2
    fill_polygon(img, [(83, 149), (87, 147), (92, 148), (94, 151), (99, 152), (106, 151.5),
                       (113, 153), (119, 156), (123, 158), (123, 165), (118, 163.5), (111, 162),
                       (104, 159), (97, 157), (91, 155.5), (86, 154), (83, 151.5)], guinea)


# ---------------------------------------------------------------- the tree
GLYPHS = {
    "A": ["..###..", ".##.##.", "##...##", "##...##", "##...##", "#######", "#######",
          "##...##", "##...##", "##...##", "##...##", "##...##"],
    "B": ["######.", "#######", "##...##", "##...##", "##..##.", "#####..", "######.",
          "##...##", "##...##", "##...##", "#######", "######."],
    "C": [".#####.", "#######", "##...##", "##.....", "##.....", "##.....", "##.....",
          "##.....", "##.....", "##...##", "#######", ".#####."],
    "D": ["#####..", "######.", "##..###", "##...##", "##...##", "##...##", "##...##",
          "##...##", "##...##", "##..###", "######.", "#####.."],
    "E": ["#######", "#######", "##.....", "##.....", "##.....", "######.", "######.",
          "##.....", "##.....", "##.....", "#######", "#######"],
    "F": ["#######", "#######", "##.....", "##.....", "##.....", "######.", "######.",
          "##.....", "##.....", "##.....", "##.....", "##....."],
    "G": [".#####.", "#######", "##...##", "##.....", "##.....", "##.####", "##.####",
          "##...##", "##...##", "##...##", "#######", ".#####."],
    "H": ["##...##"] * 5 + ["#######"] * 2 + ["##...##"] * 5,
    "I": ["######", "######"] + ["..##.."] * 8 + ["######", "######"],
    "J": ["..#####", "..#####", "....##.", "....##.", "....##.", "....##.", "....##.",
          "....##.", "##..##.", "##..##.", "######.", ".####.."],
    "K": ["##...##", "##..##.", "##.##..", "####...", "###....", "###....", "####...",
          "##.##..", "##..##.", "##...##", "##...##", "##...##"],
    "L": ["##....."] * 10 + ["#######"] * 2,
    "M": ["##...##", "###.###", "#######", "##.#.##", "##.#.##"] + ["##...##"] * 7,
    "N": ["##...##", "###..##", "###..##", "####.##", "####.##", "##.####", "##.####",
          "##..###", "##..###", "##...##", "##...##", "##...##"],
    "O": [".#####.", "#######"] + ["##...##"] * 8 + ["#######", ".#####."],
    "P": ["######.", "#######", "##...##", "##...##", "##...##", "#######", "######."]
         + ["##....."] * 5,
    "Q": [".#####.", "#######"] + ["##...##"] * 6 + ["##.#.##", "##..###", "#######",
                                                    ".###.##"],
    "R": ["######.", "#######", "##...##", "##...##", "##...##", "#######", "######.",
          "##.##..", "##..##.", "##..##.", "##...##", "##...##"],
    "S": [".#####.", "#######", "##...##", "##.....", "##.....", "######.", ".######",
          ".....##", ".....##", "##...##", "#######", ".#####."],
    "T": ["######", "######"] + ["..##.."] * 10,
    "U": ["##...##"] * 10 + ["#######", ".#####."],
    "V": ["##...##"] * 6 + [".##.##."] * 3 + ["..###..", "..###..", "...#..."],
    "W": ["##...##"] * 6 + ["##.#.##", "##.#.##", "#######", "###.###", "##...##",
                            "#.....#"],
    "X": ["##...##", "##...##", ".##.##.", ".##.##.", "..###..", "..###..", "..###..",
          "..###..", ".##.##.", ".##.##.", "##...##", "##...##"],
    "Y": ["##...##", "##...##", ".##.##.", ".##.##.", "..###..", "..###.."]
         + ["..##..."] * 6,
    "Z": ["#######", "#######", ".....##", "....##.", "...##..", "...##..", "..##...",
          "..##...", ".##....", "##.....", "#######", "#######"],
}

LETTER_CORNERS = {
    "A": (252, 14), "B": (288, 13), "C": (270, 0), "D": (237, 24), "E": (243, 36),
    "F": (250, 51), "G": (260, 26), "H": (267, 39), "I": (277, 13), "J": (305, 0),
    "K": (299, 23), "L": (262, 53), "M": (306, 46), "N": (270, 63), "O": (287, 51),
    "P": (299, 62), "Q": (286, 69), "R": (278, 81), "S": (293, 81), "T": (303, 90),
    "U": (289, 92), "V": (308, 104), "W": (306, 67), "X": (282, 26), "Y": (310, 16),
    "Z": (235, 45),
}
# Letters hanging at the top edge lose their top row to it.
CUT_BY_TOP_EDGE = {"C": 1, "J": 1}


def draw_tree():
    img = canvas()
    rnd = random.Random(1984)
    brown = lambda x, y: 3
    # Branches from the top of the trunk, up and to the left; widths taper to the tips.
    branches = [
        (316, 120, 309, 92, 7, 5), (309, 92, 300, 62, 5, 4), (300, 62, 293, 30, 4, 3),
        (293, 30, 290, 0, 3, 2),                                   # the middle, to the top
        (300, 62, 304, 30, 3, 2), (304, 30, 303, 0, 2, 1.5),       # right fork to the top
        (293, 30, 276, 12, 2.5, 2), (276, 12, 272, 0, 2, 1.5),     # left fork to the top
        (296, 48, 268, 24, 3, 2), (268, 24, 258, 0, 2, 1.5),       # the leftmost top branch
        (309, 92, 278, 72, 4, 3), (278, 72, 248, 52, 3, 2),        # the long branch left
        (248, 52, 222, 40, 2, 1.5),
        (278, 72, 256, 76, 2, 1.5), (256, 76, 238, 86, 1.5, 1),    # a low twig
        (312, 104, 286, 106, 2.5, 1.5), (286, 106, 262, 114, 1.5, 1),
        (268, 24, 246, 28, 1.5, 1),
        (300, 62, 318, 44, 2, 1.5), (318, 44, 319, 30, 1.5, 1),
    ]
    for b in branches:
        thick_line(img, *b, brown)
    # Leaves over the crown, dense in the middle and thinning towards its edge.
    cx, cy, rx, ry = 278.0, 55.0, 62.0, 66.0
    for y in range(0, 122):
        for x in range(214, W):
            d = math.sqrt(((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2)
            if d < 1.0 and rnd.random() < 0.42 * (1.0 - d) ** 0.8:
                img[y][x] = 1
    # The trunk, brown flecked with green and black, down into the ground.
    for y in range(116, 197):
        for x in range(313, W):
            r = rnd.random()
            img[y][x] = 1 if r < 0.12 else (0 if r < 0.2 else 3)
    for name, (x0, y0) in LETTER_CORNERS.items():
        cut = CUT_BY_TOP_EDGE.get(name, 0)
        for row, text in enumerate(GLYPHS[name]):
            for col, ch in enumerate(text):
                if ch == "#":
                    put(img, x0 + col, y0 + row - cut, 2)
    draw_ground(img, rnd)
    draw_plant(img, root=(7, 196), flowers=[(5, 169), (2, 177), (11, 177), (12, 181)])
    draw_plant(img, root=(303, 195), flowers=[(302, 179), (306, 180), (298, 184), (308, 190)])
    return img


def draw_ground(img, rnd):
    for y in range(195, 200):
        for x in range(W):
            dense = x >= 296 or x <= 16
            fill = 0.85 if dense else 0.45 + 0.15 * math.sin(x / 9.0)
            if y == 195:
                fill *= 0.6
            if rnd.random() < fill:
                img[y][x] = 3 if rnd.random() < 0.6 else 1


def draw_plant(img, root, flowers):
    rx, ry = root
    for fx, fy in flowers:
        # A stem bows a little on its way from the root to below the flower.
        mx, my = (rx + fx) / 2 + (1 if fx > rx else -1), (ry + fy) / 2 + 2
        for (ax, ay, bx, by) in [(rx, ry, mx, my), (mx, my, fx, fy + 2)]:
            steps = int(max(abs(bx - ax), abs(by - ay))) + 1
            for i in range(steps + 1):
                t = i / steps
                put(img, round(ax + (bx - ax) * t), round(ay + (by - ay) * t), 1)
    for fx, fy in flowers:
        for dx, dy in [(0, -1), (-1, 0), (1, 0), (0, 1)]:
            put(img, fx + dx, fy + dy, 3)
        put(img, fx, fy, 2)


def write_art(img, path, title):
    with open(path, "w") as out:
        out.write("# %s: 320x200, one character a pixel: '.' colour 0, '1' green, '2' red,"
                  " '3' brown.\n# The build encodes it as the PCX picture the game shows.\n" % title)
        for row in img:
            out.write("".join("." if c == 0 else str(c) for c in row) + "\n")


ART_DIR = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "art"))


def output_folder(argv):
    parser = argparse.ArgumentParser(
        description="Draws map_picture.txt and tree_picture.txt into OUT_DIR, or over the"
        " sources in art/ with --overwrite-art (hand edits there are lost).")
    parser.add_argument("out_dir", nargs="?", metavar="OUT_DIR", help="folder to write into")
    parser.add_argument("--overwrite-art", action="store_true",
                        help="write over art/map_picture.txt and art/tree_picture.txt")
    args = parser.parse_args(argv)
    if args.overwrite_art:
        if args.out_dir is not None:
            parser.error("give OUT_DIR or --overwrite-art, not both")
        return ART_DIR
    if args.out_dir is None:
        parser.error("name a folder to write into (OUT_DIR), or --overwrite-art for art/")
    if os.path.realpath(args.out_dir) == ART_DIR:
        parser.error("%s is the pictures' sources; write over them only with --overwrite-art"
                     % args.out_dir)
    if not os.path.isdir(args.out_dir):
        parser.error("%s is not a folder" % args.out_dir)
    return args.out_dir


def main():
    art = output_folder(sys.argv[1:])
    m = draw_map()
    draw_indonesia(m)
    write_art(m, art + "/map_picture.txt", "MapPicture, the map of the flight")
    write_art(draw_tree(), art + "/tree_picture.txt", "TreePicture, the reward tree")


if __name__ == "__main__":
    main()
