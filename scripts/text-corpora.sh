#!/usr/bin/env bash
# Makes the folder of real text in many scripts that the text tests and the benchmark read:
# one file per script, UTF-8, records separated by lines holding a single "%".
#
#   scripts/text-corpora.sh DIR
#
# Russian and Chinese come from Debian's fortune packages, unpacked into DIR only (they are not
# installed, so the system's fortunes folder that other tests read stays as it is). Arabic,
# Persian, Hebrew, Hindi, Thai, Japanese, Korean and Myanmar are the translated messages of the
# message catalogs installed under /usr/share/locale. The emoji come from Unicode's emoji test data.
# An existing, complete DIR is left alone.
set -euo pipefail
dir=${1:?usage: text-corpora.sh DIR}
# The marker holds the version of the set of corpora it was made with; a folder of an older
# set is made again.
version=2
[ "$(cat "$dir/.complete" 2>/dev/null)" = "$version" ] && exit 0
mkdir -p "$dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Fortunes in Russian and Chinese.
(cd "$work" && apt-get download -q fortunes-ru fortunes-zh >/dev/null 2>&1) || true
for deb in "$work"/*.deb; do
  [ -e "$deb" ] && dpkg -x "$deb" "$work/root"
done
join_fortunes() { # output, fortune files
  local out=$1 found=0
  shift
  : > "$out"
  for f in "$@"; do
    case "$f" in *.dat|*.u8) continue ;; esac
    [ -f "$f" ] || continue
    # The Chinese files hold terminal colour escapes: drop them.
    sed -e 's/\x1b\[[0-9;]*m//g' "$f" >> "$out"
    printf '\n%%\n' >> "$out"
    found=1
  done
  [ "$found" = 1 ] || rm -f "$out"
}
fortunes="$work/root/usr/share/games/fortunes"
join_fortunes "$dir/russian.txt" "$fortunes"/ru/*
join_fortunes "$dir/chinese.txt" "$fortunes"/chinese "$fortunes"/song100 "$fortunes"/tang300

/usr/bin/python3 - "$dir" <<'PY'
import gettext, glob, os, re, sys
out = sys.argv[1]
languages = {"arabic": "ar", "persian": "fa", "hebrew": "he", "hindi": "hi", "thai": "th",
             "japanese": "ja", "korean": "ko", "myanmar": "my"}
for name, code in languages.items():
    texts = []
    seen = set()
    for mo in sorted(glob.glob(f"/usr/share/locale/{code}/LC_MESSAGES/*.mo")):
        try:
            with open(mo, "rb") as f:
                catalog = gettext.GNUTranslations(f)
        except Exception:
            continue
        for key, value in catalog._catalog.items():
            if not isinstance(value, str) or not value.strip() or key == "" or value in seen:
                continue
            # Keep what reads as a sentence a person could send, not a lone format string.
            text = value.replace("%%", "%").strip()
            if len(text) < 2 or re.fullmatch(r"[\s\W\d_]*", text):
                continue
            seen.add(value)
            texts.append(text.replace("\n%\n", "\n% \n"))
    if texts:
        with open(os.path.join(out, name + ".txt"), "w", encoding="utf-8") as f:
            f.write("\n%\n".join(texts) + "\n%\n")

emoji_test = "/usr/share/unicode/emoji/emoji-test.txt"
if os.path.exists(emoji_test):
    sequences = []
    with open(emoji_test, encoding="utf-8") as f:
        for line in f:
            if "; fully-qualified" in line and "#" in line:
                sequences.append(line.split("#", 1)[1].split()[0])
    # Emoji-rich chat: the sequences in groups, between words from the English catalogs.
    words = "ok yes see you soon thanks great love this party tonight".split()
    texts = []
    for i in range(0, len(sequences), 3):
        group = sequences[i:i + 3]
        w = words[i % len(words)] + " " + words[(i // 3) % len(words)]
        texts.append(f"{w} {' '.join(group)} {words[(i // 7) % len(words)]}{group[0]}")
    with open(os.path.join(out, "emoji.txt"), "w", encoding="utf-8") as f:
        f.write("\n%\n".join(texts) + "\n%\n")
PY
echo "$version" > "$dir/.complete"
