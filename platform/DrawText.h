#pragma once

#include "platform/DeviceContext.h"
#include "platform/Types.h"

#include <QChar>

constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;

// Measures or draws text in the device's font.
//
// With DT_WORDBREAK the text is broken into lines that fit the rectangle's width (see
// TextEngine for the rules). With DT_CALCRECT nothing is drawn and the rectangle is adjusted to
// the text: left and top stay, right becomes left plus the widest line (narrower than given for
// short text, wider when a single word does not fit) and bottom becomes top plus the text's
// height: the heights of its lines (each as tall as the fonts used in it need, see
// text::LineHeights) and the room its ink takes above the first line and below the last (what
// it reaches beyond two rows, at most a line height each), so that the rectangle holds the
// text's ink but for those two rows. Without it the lines are drawn inside the rectangle, each against its left edge
// (DT_LEFT) or right edge (DT_RIGHT), in the device's text colour over its background colour,
// clipped unless DT_NOCLIP is given: to the rectangle when the text is larger than it, and
// otherwise to the rectangle widened by TextEngine::overhangRoom on every side, so that marks
// hanging above the first line or below the last, and glyphs reaching past their advance, are
// not cut, while nothing draws further away. A rectangle wholly outside the device's drawing
// area is not broken into lines at all.
//
// The first line's top is the rectangle's top plus that room above it, and each line's baseline
// is its own top plus its ascent. Each line is set in the order the Unicode bidirectional algorithm gives, in the direction of
// the text's first strong character; the lines of a right-to-left text are drawn against the
// rectangle's right edge, where such text starts, whatever the alignment asked for.
//
// count is the text's length in UTF-16 units, or -1 for text ending at a NUL. Every character is
// taken as it stands; no character marks a mnemonic. Returns the text's height in pixels (for
// a draw that reaches nothing, the rectangle's), or 0 on failure.
int DrawTextW(HDC dc, const QChar* text, int count, RECT* rect, UINT format);

// Draws text as DrawTextW with DT_CALCRECT | DT_WORDBREAK measured it at wrapWidth: the same
// lines, placed within rect, the rectangle that measuring gave (moved, if need be). Drawing a
// measured text with DrawTextW into its measured rectangle would break it again at that
// rectangle's width, which differs from wrapWidth when a word was wider than wrapWidth.
int DrawMeasuredTextW(HDC dc, const QChar* text, int count, const RECT* rect, UINT format, int wrapWidth);
