#pragma once

class QLineEdit;

// Gives back the storage of a line edit's emptied undo history. QLineEdit::setText empties the
// history with clear(), which keeps the list's capacity, so the largest paste a box has seen
// would stay allocated for its lifetime. The list is out of reach of Qt's public interface:
// with LineEditPaint.cpp, one of the two places in the class library that name a private member
// of Qt, and only for the Qt series it was written and checked for (toolkit/CMakeLists.txt);
// elsewhere it does nothing, and the capacity stays until the box is destroyed.
void ReleaseEmptiedUndoHistory(QLineEdit& Edit);
