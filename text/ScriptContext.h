#pragma once

#include "text/CharClass.h"

#include <QChar>

#include <type_traits>

namespace text {

// The script context of a line, the one place its rule is written: an item of the line with no
// script of its own (digits, spaces, punctuation, a word of them) is measured and drawn after
// the script of the nearest item before it in the line that has one; those before the line's
// first item with a script take that item's script, and that item itself, with nothing of a
// script before it, is set after none. Items are walked from the line's start: characters of
// the tables of advances (Script is a CharClass::Slot) or shaped pieces (Script is Qt's script,
// of the first and last characters of the piece that have one).
//
// The measure and the renderer both walk lines with it, so that every piece is drawn in the
// context it was measured in. A walk that knows the line's leading script (the renderer, which
// looks ahead) gives it at the start; a walk that does not (a measure that grows a line) is told
// by pass() when the first script comes, and measures again what came before it.
template <typename Script>
class ScriptContext
{
public:
    // No script of its own; every script named before it in its enumeration is none either
    // (Unknown and Inherited, NotSimple).
    static constexpr Script kNone =
        std::is_same_v<Script, QChar::Script> ? Script(QChar::Script_Common) : Script(CharClass::Common);
    // Whether s is a script of its own.
    static bool has(Script s) { return int(s) > int(kNone); }

    // A line whose leading items take `leading` (kNone: not known, or the line has no script).
    explicit ScriptContext(Script leading = kNone) : FLeading(leading) {}

    // What an item with no script of its own takes, as the line stands so far.
    Script context() const { return has(FLast) ? FLast : FLeading; }
    // What an item whose first script is `first` is set after.
    Script contextFor(Script first) const { return has(FLast) || !has(first) ? context() : kNone; }
    // The script the line's leading items take: as given, or the first one passed.
    Script leading() const { return FLeading; }
    // Whether an item with a script was passed: from there on nothing that follows changes the
    // context of what came before.
    bool settled() const { return has(FLast); }

    // Passes an item whose first and last scripts (Script kNone: none) are these. True when it
    // is the line's first item with a script, where the items before it take `first`.
    bool pass(Script first, Script last)
    {
        const bool firstMet = !has(FLast) && has(first);
        if (firstMet && !has(FLeading))
            FLeading = first;
        if (has(last))
            FLast = last;
        return firstMet;
    }
    bool pass(Script own) { return pass(own, own); }

private:
    Script FLeading;
    Script FLast = kNone;
};

// The two walks: by character, in the slots of the tables of advances, and by shaped piece.
using SlotContext = ScriptContext<CharClass::Slot>;
using PieceContext = ScriptContext<QChar::Script>;

} // namespace text
