#pragma once

#include "toolkit/Export.h"
#include "toolkit/RawArray.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <utility>

// The object slot of a string list item holds a pointer-sized value. Lists that store small
// numbers in it never point at anything; the type is only declared.
class TObject;

// An ordered list of (text, object) items with a change notification.
//
// OnChange follows each append, the clearing of a non-empty list (not of an empty one), the
// setting of an item's object, and comes once after an assignment; between BeginUpdate and the
// EndUpdate that ends the outermost update nothing is notified, and that EndUpdate notifies once.
// OnChanging comes before each such change.
//
// A list may also have an owner's notification, given when it is made and not replaceable
// afterwards: it comes at the same moments as OnChange, just before it, so that the object that
// owns the list can hand the list out and still hear of every change whatever its users assign
// to OnChange.
//
// The texts are kept in one UTF-16 buffer and the objects as bytes for as long as every object
// fits in one, so a long list costs little more than its characters.
class CHAT_EXPORT TStringList
{
public:
    using TNotifyEvent = std::function<void(TStringList* Sender)>;

    TStringList() = default;
    explicit TStringList(TNotifyEvent OwnerChange) : FOwnerChange(std::move(OwnerChange)) {}
    TStringList(const TStringList&) = delete;
    TStringList& operator=(const TStringList&) = delete;

    int Count() const { return static_cast<int>(FEnds.size()); }

    int Add(QStringView S) { return AddObject(S, nullptr); }
    int AddObject(QStringView S, TObject* AObject);
    void Clear();
    void Assign(const TStringList& Source);
    // Replaces the items with texts that have no objects, as loading from a layout resource does.
    void Assign(const QStringList& Texts);

    QString Strings(int Index) const { return StringView(Index).toString(); }
    // The text of an item without copying it; valid until the list next changes.
    QStringView StringView(int Index) const
    {
        CheckIndex(Index);
        const std::size_t start = StartOf(Index);
        return QStringView(FChars.data() + start, static_cast<qsizetype>(FEnds[Index] - start));
    }
    TObject* Objects(int Index) const
    {
        CheckIndex(Index);
        return reinterpret_cast<TObject*>(FWideObjects ? FObjects[Index] : std::uintptr_t(FSmallObjects[Index]));
    }
    void SetObject(int Index, TObject* AObject);

    void BeginUpdate();
    void EndUpdate();

    int Capacity() const { return static_cast<int>(FEnds.capacity()); }
    // Makes room for NewCapacity items, so that appending that many needs no growing.
    void SetCapacity(int NewCapacity);

    // Increases whenever items are removed or altered; appending leaves it alone. What was
    // derived from the first n items is still valid while it and Count() >= n hold.
    std::uint64_t RewriteCount() const { return FRewriteCount; }

    QStringList ToStringList() const;

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

private:
    void CheckIndex(int Index) const
    {
        if (Index < 0 || Index >= Count())
            RaiseIndexError(Index);
    }
    [[noreturn]] static void RaiseIndexError(int Index);
    void Changing();
    void Changed();
    void ClearItems();
    void WidenObjects();
    std::size_t StartOf(int Index) const { return Index == 0 ? 0 : FEnds[Index - 1]; }

    TNotifyEvent FOwnerChange;
    RawArray<char16_t> FChars;
    RawArray<std::uint32_t> FEnds;
    RawArray<std::uint8_t> FSmallObjects; // while every object fits in a byte
    RawArray<std::uintptr_t> FObjects;    // from the first one that does not
    bool FWideObjects = false;
    int FUpdateCount = 0;
    std::uint64_t FRewriteCount = 0;
};
