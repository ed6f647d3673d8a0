#!/usr/bin/env python3
"""Writes text/EmojiData.inc, the emoji properties the text engine needs, from Unicode's
emoji-data.txt (Debian's package unicode-data installs it):

    python3 scripts/make-emoji-data.py /usr/share/unicode/emoji/emoji-data.txt > text/EmojiData.inc
"""
import re
import sys

PROPERTIES = ["Emoji", "Emoji_Presentation", "Emoji_Modifier_Base", "Extended_Pictographic"]


def ranges_of(path):
    found = {name: [] for name in PROPERTIES}
    version = ""
    with open(path, encoding="utf-8") as data:
        for line in data:
            if line.startswith("# Used with Emoji Version"):
                version = line[len("# Used with "):].split(" and ")[0].strip()
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            codes, name = [part.strip() for part in line.split(";")]
            if name not in found:
                continue
            first, _, last = codes.partition("..")
            found[name].append((int(first, 16), int(last or first, 16)))
    for name in PROPERTIES:
        merged = []
        for first, last in sorted(found[name]):
            if merged and first <= merged[-1][1] + 1:
                merged[-1] = (merged[-1][0], max(last, merged[-1][1]))
            else:
                merged.append((first, last))
        found[name] = merged
    return found, version


def main():
    found, version = ranges_of(sys.argv[1])
    print("// Made by scripts/make-emoji-data.py from Unicode's emoji-data.txt, %s; do not edit." % version)
    print("// Each table: the first and last code point of each range, in order.")
    for name in PROPERTIES:
        identifier = "k" + re.sub(r"_", "", name)
        print("constexpr Range %s[] = {" % identifier)
        row = []
        for first, last in found[name]:
            row.append("{0x%X, 0x%X}" % (first, last))
            if len(row) == 6:
                print("    " + ", ".join(row) + ",")
                row = []
        if row:
            print("    " + ", ".join(row) + ",")
        print("};")


if __name__ == "__main__":
    main()
