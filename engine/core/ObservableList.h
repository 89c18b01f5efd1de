#pragma once
// A list that tells its subscribers when items come and go: the party roster, the inventory, the
// enemies on screen. Subscribers hear about changes only; SubscribeAdded does not replay the items
// already there (iterate the list for those).
//
// Each notification carries the item and the index it had at that moment; the list has already been
// updated when subscribers run. Clear removes from the back, one Removed notification per item, so every
// index handed out is valid when it is handed out.
//
// Re-entrancy follows SubscriberList.h with event semantics: a subscriber may change the list from
// inside a notification; that change is announced at once, and the outer notification then carries on
// with its own item and index, which may be stale by then. The item is handed over from a copy owned by
// the notifying call, never by reference into the storage, so nested changes cannot leave it dangling;
// that is one copy per Add or Insert, so keep T cheap to copy (handles, ids, small structs). Destroying
// the list while it notifies is not supported.
#include "engine/core/SubscriberList.h"
#include "engine/core/Subscription.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine
{

template <class T> class ObservableList
{
  public:
    using Callback = std::function<void(const T& item, size_t index)>;
    using const_iterator = typename std::vector<T>::const_iterator;

    ObservableList()
        : added_(std::make_shared<detail::SubscriberList<const T&, size_t>>()),
          removed_(std::make_shared<detail::SubscriberList<const T&, size_t>>())
    {
    }
    ObservableList(const ObservableList&) = delete;
    ObservableList& operator=(const ObservableList&) = delete;

    void Add(T item) { Insert(items_.size(), std::move(item)); }

    void Insert(size_t index, T item)
    {
        assert(index <= items_.size() && "ObservableList::Insert index out of range");
        // Store a copy and keep `item` for the notification: see the note at the top.
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
        added_->Notify(item, index);
    }

    void RemoveAt(size_t index)
    {
        assert(index < items_.size() && "ObservableList::RemoveAt index out of range");
        T item = std::move(items_[index]);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        removed_->Notify(item, index);
    }

    // Removes the first item equal to `item`; false if there is none.
    bool Remove(const T& item)
    {
        auto found = std::find(items_.begin(), items_.end(), item);
        if (found == items_.end())
        {
            return false;
        }
        RemoveAt(static_cast<size_t>(found - items_.begin()));
        return true;
    }

    void Clear()
    {
        while (!items_.empty())
        {
            RemoveAt(items_.size() - 1);
        }
    }

    size_t Count() const { return items_.size(); }
    bool IsEmpty() const { return items_.empty(); }

    const T& operator[](size_t index) const
    {
        assert(index < items_.size() && "ObservableList index out of range");
        return items_[index];
    }

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    [[nodiscard]] Subscription SubscribeAdded(Callback callback) const
    {
        return added_->Add(std::move(callback));
    }
    [[nodiscard]] Subscription SubscribeRemoved(Callback callback) const
    {
        return removed_->Add(std::move(callback));
    }

  private:
    std::vector<T> items_;
    std::shared_ptr<detail::SubscriberList<const T&, size_t>> added_;
    std::shared_ptr<detail::SubscriberList<const T&, size_t>> removed_;
};

} // namespace engine
