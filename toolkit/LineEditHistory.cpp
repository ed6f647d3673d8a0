#include "toolkit/LineEditHistory.h"

#include <QLineEdit>

#if CHAT_EDIT_RELEASES_HISTORY
#include <QtWidgets/private/qlineedit_p.h>
#include <QtWidgets/private/qwidgetlinecontrol_p.h>

#include <type_traits>
#include <utility>

namespace {

// The history is a private member of the line control; an explicit instantiation may name a
// private member, so this template is instantiated with a pointer to it, and the function it
// befriends swaps the list with an empty one, which frees the storage. Nothing else of the
// line control is touched: its undo state already counts no steps after setText.
template <auto Member>
struct LineControlHistory
{
    using History = std::remove_reference_t<decltype(std::declval<QWidgetLineControl&>().*Member)>;
    friend void ReleaseUndoHistory(QWidgetLineControl& Control) { History().swap(Control.*Member); }
};
template struct LineControlHistory<&QWidgetLineControl::m_history>;
void ReleaseUndoHistory(QWidgetLineControl& Control);

} // namespace
#endif

void ReleaseEmptiedUndoHistory([[maybe_unused]] QLineEdit& Edit)
{
#if CHAT_EDIT_RELEASES_HISTORY
    if (QWidgetLineControl* control = QLineEditPrivate::get(&Edit)->control)
        ReleaseUndoHistory(*control);
#endif
}
