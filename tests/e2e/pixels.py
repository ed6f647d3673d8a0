#!/usr/bin/python3
"""Reads pixels of the end-to-end tests' screenshots (binary PPM files, as `import ppm:FILE`
writes them). Colours are printed as RRGGBB, rectangles given as WxH+X+Y.

    pixels.py size IMAGE                          "W H"
    pixels.py pixel IMAGE X Y                     the colour of one pixel
    pixels.py count IMAGE RECT COLOUR             how many pixels have that colour
    pixels.py count-other IMAGE RECT COLOUR       how many pixels have another colour
    pixels.py diff IMAGE1 RECT1 IMAGE2 RECT2      how many pixels differ between two rectangles
    pixels.py ink IMAGE RECT                      "COUNT DARKEST": pixels other than the most
                                                  common colour, and their darkest channel
    pixels.py vivid IMAGE RECT                    how many pixels are of a vivid colour (channels
                                                  more than 90 apart): colour emoji, not the
                                                  bubbles' fills or text blended into them
    pixels.py foreign IMAGE RECT                  how many pixels are not a shade of RECT's commonest
                                                  colour (that colour blended with black, as text
                                                  drawn on a bubble's fill is): colour glyphs of
                                                  any hue, brown and grey ones included
    pixels.py bubbles IMAGE X TOP BOTTOM          the bubble outlines that column X crosses
                                                  between rows TOP and BOTTOM-1, "TOP LAST FILL"
                                                  a line ("cut" where an edge cuts one off)
    pixels.py outlines IMAGE Y                    in row Y, "FIRST LAST" columns of each outline
    pixels.py thumb IMAGE X TOP BOTTOM            "FIRST LAST" rows of a scroll bar's thumb in
                                                  column X: the run of pixels unlike the track
                                                  (the column's commonest colour) with track
                                                  above and below it
    pixels.py client-width IMAGE Y                the column right of the last face-coloured
                                                  pixel in row Y: where a scroll bar starts
    pixels.py columns IMAGE RECT [IMAGE2 RECT2]   "INKED DISTINCT ALIKE": how many columns of RECT
                                                  have dark pixels, how many different patterns
                                                  of dark rows they make (counted from RECT's
                                                  top), and how many of them have a pattern that
                                                  a column of RECT2 in IMAGE2 has too

The face colour is the colour of the window behind the bubbles; the commands that need it read
it from the FACE environment variable.
"""

import os
import re
import sys

BLACK = b"\x00\x00\x00"


class Image:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        # Header: P6, width, height, maximum value, each separated by white space, comments allowed.
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos : pos + 1].isspace():
                pos += 1
            if data[pos : pos + 1] == b"#":
                pos = data.index(b"\n", pos) + 1
                continue
            end = pos
            while not data[end : end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise SystemExit(f"{path}: not an 8-bit binary PPM file")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[pos + 1 :]

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return self.pixels[i : i + 3]

    def row(self, y, x0, x1):
        i = 3 * (y * self.width)
        return self.pixels[i + 3 * x0 : i + 3 * x1]


def hex_colour(c):
    return c.hex().upper()


def parse_colour(text):
    return bytes.fromhex(text.lstrip("#"))


def parse_rect(text, image):
    m = re.fullmatch(r"(\d+)x(\d+)\+(-?\d+)\+(-?\d+)", text)
    if not m:
        raise SystemExit(f"not a rectangle: {text}")
    w, h, x, y = map(int, m.groups())
    if x < 0 or y < 0 or x + w > image.width or y + h > image.height:
        raise SystemExit(f"rectangle {text} is outside the {image.width}x{image.height} image")
    return w, h, x, y


def pixels_in(image, rect):
    w, h, x, y = rect
    for yy in range(y, y + h):
        row = image.row(yy, x, x + w)
        for i in range(0, len(row), 3):
            yield row[i : i + 3]


def count(image, rect, colour):
    return sum(1 for p in pixels_in(image, rect) if p == colour)


def diff(a, ra, b, rb):
    if ra[:2] != rb[:2]:
        raise SystemExit("the rectangles differ in size")
    w, h = ra[:2]
    n = 0
    for dy in range(h):
        row_a = a.row(ra[3] + dy, ra[2], ra[2] + w)
        row_b = b.row(rb[3] + dy, rb[2], rb[2] + w)
        if row_a != row_b:
            n += sum(1 for i in range(0, 3 * w, 3) if row_a[i : i + 3] != row_b[i : i + 3])
    return n


def vivid(image, rect):
    return sum(1 for p in pixels_in(image, rect) if max(p) - min(p) > 90)


def foreign(image, rect):
    seen = {}
    for p in pixels_in(image, rect):
        seen[p] = seen.get(p, 0) + 1
    fill = max(seen, key=seen.get)
    norm = sum(c * c for c in fill) or 1
    count = 0
    for p, n in seen.items():
        t = max(0.0, min(1.0, sum(a * b for a, b in zip(p, fill)) / norm))
        if max(abs(a - t * b) for a, b in zip(p, fill)) > 24:
            count += n
    return count


def ink(image, rect):
    seen = {}
    for p in pixels_in(image, rect):
        seen[p] = seen.get(p, 0) + 1
    background = max(seen, key=seen.get)
    others = {p: n for p, n in seen.items() if p != background}
    darkest = min((min(p) for p in others), default=255)
    return sum(others.values()), darkest


def bubbles(image, x, top, bottom, face):
    """Walks down column x. A bubble starts at a black row below the face (its outline's top)
    or at the first row when the column starts inside one, and ends at a black row above the
    face (its outline's last row)."""
    column = [image.at(x, y) for y in range(top, bottom)]
    found = []
    inside = False
    for i, c in enumerate(column):
        y = top + i
        if not inside:
            if c == face:
                continue
            inside = True
            first = y if (c == BLACK and i > 0) else "cut"
            fill = None if c == BLACK else c
            continue
        if fill is None and c != BLACK:
            fill = c
        if c == BLACK and i + 1 < len(column) and column[i + 1] == face:
            found.append((first, y, fill))
            inside = False
    if inside:
        found.append((first, "cut", fill))
    return found


def outlines(image, y, face):
    row = [image.at(x, y) for x in range(image.width)]
    found = []
    first = None
    for x, c in enumerate(row):
        if c == BLACK and (x == 0 or row[x - 1] == face):
            first = x
        elif c == BLACK and first is not None and x + 1 < len(row) and row[x + 1] == face:
            found.append((first, x))
            first = None
    return found


def thumb(image, x, top, bottom):
    column = [image.at(x, y) for y in range(top, bottom)]
    seen = {}
    for c in column:
        seen[c] = seen.get(c, 0) + 1
    track = max(seen, key=seen.get)
    found = []
    first = None
    for i, c in enumerate(column):
        if c != track and first is None:
            first = i
        elif c == track and first is not None:
            if first > 0 and column[first - 1] == track:
                found.append((top + first, top + i - 1))
            first = None
    return found


def client_width(image, y, face):
    """The first column right of the last face-coloured pixel in row y, walking left from the
    right edge: the width of a transcript whose scroll bar is on its right."""
    x = image.width - 1
    while x >= 0 and image.at(x, y) != face:
        x -= 1
    return x + 1


def column_patterns(image, rect):
    """The dark rows of each column of rect that has any, as a tuple of row offsets from its
    top: a pixel is dark when its channels' mean is less than three quarters of that of the
    rectangle's commonest colour. A string of boxes makes two or three patterns, whatever
    fraction of a pixel each box starts at (the columns of a box's top and bottom edges, those
    of its sides); letters make many."""
    w, h, x0, y0 = rect
    seen = {}
    for p in pixels_in(image, rect):
        seen[p] = seen.get(p, 0) + 1
    limit = 3 * sum(max(seen, key=seen.get)) / 4
    columns = []
    for x in range(x0, x0 + w):
        pattern = tuple(y - y0 for y in range(y0, y0 + h) if sum(image.at(x, y)) < limit)
        if pattern:
            columns.append(pattern)
    return columns


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    command, image = argv[1], Image(argv[2])
    args = argv[3:]
    face = parse_colour(os.environ["FACE"]) if "FACE" in os.environ else None
    if command == "size":
        print(image.width, image.height)
    elif command == "pixel":
        print(hex_colour(image.at(int(args[0]), int(args[1]))))
    elif command == "count":
        print(count(image, parse_rect(args[0], image), parse_colour(args[1])))
    elif command == "count-other":
        rect = parse_rect(args[0], image)
        print(rect[0] * rect[1] - count(image, rect, parse_colour(args[1])))
    elif command == "diff":
        other = Image(args[1])
        print(diff(image, parse_rect(args[0], image), other, parse_rect(args[2], other)))
    elif command == "vivid":
        print(vivid(image, parse_rect(args[0], image)))
    elif command == "foreign":
        print(foreign(image, parse_rect(args[0], image)))
    elif command == "ink":
        print(*ink(image, parse_rect(args[0], image)))
    elif command == "bubbles":
        for first, last, fill in bubbles(image, int(args[0]), int(args[1]), int(args[2]), face):
            print(first, last, hex_colour(fill) if fill else "none")
    elif command == "outlines":
        for first, last in outlines(image, int(args[0]), face):
            print(first, last)
    elif command == "thumb":
        for first, last in thumb(image, int(args[0]), int(args[1]), int(args[2])):
            print(first, last)
    elif command == "client-width":
        print(client_width(image, int(args[0]), face))
    elif command == "columns":
        found = column_patterns(image, parse_rect(args[0], image))
        others = set()
        if len(args) > 2:
            other = Image(args[1])
            others = set(column_patterns(other, parse_rect(args[2], other)))
        print(len(found), len(set(found)), sum(1 for c in found if c in others))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
