/*
 * Implements the string list. FChars holds all texts end to end, and FEnds holds each item's end
 * offset, so an item starts at the previous item's end. Adding "ab" then "cde" gives FEnds {2, 5}.
 * Objects are kept as bytes until one above 0xFF arrives, and then as pointer-sized values until
 * the list is cleared. Changing and Changed notify only outside BeginUpdate/EndUpdate.
 */
#include "toolkit/TStringList.h"

#include "toolkit/EStringListError.h"

#include <algorithm>
#include <limits>
#include <new>

namespace {

std::uintptr_t slotValue(TObject* object) { return reinterpret_cast<std::uintptr_t>(object); }

} // namespace

void TStringList::RaiseIndexError(int Index)
{
    throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

void TStringList::Changing()
{
    if (FUpdateCount == 0 && OnChanging)
        OnChanging(this);
}

void TStringList::Changed()
{
    if (FUpdateCount != 0)
        return;
    if (FOwnerChange)
        FOwnerChange(this);
    if (OnChange)
        OnChange(this);
}

int TStringList::AddObject(QStringView S, TObject* AObject)
{
    const std::uintptr_t object = slotValue(AObject);
    const std::size_t length = static_cast<std::size_t>(S.size());
    // End offsets are 32-bit and Count() is an int, so an append that would overflow either is
    // refused before anything changes.
    if (FChars.size() + length > std::numeric_limits<std::uint32_t>::max()
        || FEnds.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::bad_alloc(); // more text than the list can index

    Changing();
    // Make all the room first, so that running out of memory leaves the list as it was.
    FChars.reserveMore(length);
    FEnds.reserveMore(1);
    // Widening happens before anything is appended, so only one of the two object arrays is ever
    // in use.
    if (!FWideObjects && object > 0xFF)
        WidenObjects();
    if (FWideObjects)
        FObjects.reserveMore(1);
    else
        FSmallObjects.reserveMore(1);

    FChars.appendReserved(reinterpret_cast<const char16_t*>(S.utf16()), length);
    if (FWideObjects)
        FObjects.push_back(object);
    else
        FSmallObjects.push_back(static_cast<std::uint8_t>(object));
    FEnds.push_back(static_cast<std::uint32_t>(FChars.size()));
    Changed();
    // The index of the new item, since it is always appended last.
    return Count() - 1;
}

void TStringList::WidenObjects()
{
    RawArray<std::uintptr_t> wide;
    // Reserves as much as FEnds already holds, so room made by SetCapacity still covers the
    // objects after widening. The minimum of 1 keeps the reserve from being zero.
    wide.reserve(std::max<std::size_t>(FEnds.capacity(), 1));
    for (std::size_t i = 0; i < FSmallObjects.size(); ++i)
        wide.push_back(FSmallObjects[i]);
    FObjects.swap(wide);
    FSmallObjects.release();
    FWideObjects = true;
}

// Going back to byte objects means a refilled list stores small objects narrowly again.
void TStringList::ClearItems()
{
    FChars.release();
    FEnds.release();
    FSmallObjects.release();
    FObjects.release();
    FWideObjects = false;
    ++FRewriteCount;
}

void TStringList::Clear()
{
    // Clearing an empty list notifies nothing and leaves RewriteCount unchanged.
    if (Count() == 0)
        return;
    Changing();
    ClearItems();
    Changed();
}

void TStringList::Assign(const TStringList& Source)
{
    if (&Source == this)
        return;
    // BeginUpdate/EndUpdate turns all the appends into one Changing and one Changed. The catch
    // blocks keep the update count balanced when an append throws, leaving the items copied so
    // far.
    BeginUpdate();
    try {
        Clear();
        SetCapacity(Source.Count());
        for (int i = 0; i < Source.Count(); ++i)
            AddObject(Source.StringView(i), Source.Objects(i));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStringList::Assign(const QStringList& Texts)
{
    BeginUpdate();
    try {
        Clear();
        SetCapacity(static_cast<int>(Texts.size()));
        for (const QString& text : Texts)
            Add(text);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStringList::SetObject(int Index, TObject* AObject)
{
    CheckIndex(Index);
    const std::uintptr_t object = slotValue(AObject);
    Changing();
    if (!FWideObjects && object > 0xFF)
        WidenObjects();
    if (FWideObjects)
        FObjects[Index] = object;
    else
        FSmallObjects[Index] = static_cast<std::uint8_t>(object);
    // Changing an item's object alters an existing item, so whatever was derived from it is no
    // longer valid.
    ++FRewriteCount;
    Changed();
}

void TStringList::BeginUpdate()
{
    if (FUpdateCount == 0)
        Changing();
    ++FUpdateCount;
}

void TStringList::EndUpdate()
{
    // An EndUpdate with no matching BeginUpdate does nothing. For Begin, Begin, End, End, Changing
    // fires at the first Begin and Changed at the last End.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Changed();
}

void TStringList::SetCapacity(int NewCapacity)
{
    // Capacity never shrinks here. FChars is not reserved because item lengths are unknown.
    if (NewCapacity <= Count())
        return;
    const auto capacity = static_cast<std::size_t>(NewCapacity);
    FEnds.reserve(capacity);
    if (FWideObjects)
        FObjects.reserve(capacity);
    else
        FSmallObjects.reserve(capacity);
}

QStringList TStringList::ToStringList() const
{
    QStringList texts;
    texts.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        texts.append(Strings(i));
    return texts;
}
