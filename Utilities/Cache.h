#pragma once
// A fixed-size least-recently-used cache. The slot pool is allocated once; inserting into a full
// cache evicts the least recently used entry and reuses its slot, so steady use never allocates
// for values (the map node of a new key aside).
#include <cassert>
#include <list>
#include <unordered_map>
#include <vector>

template <typename Key, typename Value, typename Hash = std::hash<Key>>
class Cache {
public:
    explicit Cache(size_t capacity) : mSlots(capacity)
    {
        mFree.reserve(capacity);
        for (size_t i = capacity; i > 0; --i)
            mFree.push_back(i - 1);
    }
    // The map holds iterators into the list: a copy would point into the original's list.
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    // The cached value, made the most recently used; null on a miss.
    Value* Find(const Key& key)
    {
        auto it = mCache.find(key);
        if (it == mCache.end())
            return nullptr;
        mLastUsedList.splice(mLastUsedList.begin(), mLastUsedList, it->second);
        return &mSlots[it->second->slot].value;
    }

    // Stores a value (replacing one with the same key) as the most recently used entry.
    Value& Insert(const Key& key, const Value& value)
    {
        if (Value* existing = Find(key)) {
            *existing = value;
            return *existing;
        }
        if (mSlots.empty()) {
            mOverflow = value;
            return mOverflow;
        }
        if (mFree.empty())
            EvictLeastRecentlyUsed();
        size_t slot = mFree.back();
        mFree.pop_back();
        mSlots[slot].value = value;
        mLastUsedList.push_front(Entry{key, slot});
        mCache.emplace(key, mLastUsedList.begin());
        assert(mLastUsedList.size() == mCache.size() && "mLastUsedList.size() == mCache.size()");
        return mSlots[slot].value;
    }

    bool Contains(const Key& key) const { return mCache.count(key) != 0; }
    size_t Size() const { return mCache.size(); }
    size_t Capacity() const { return mSlots.size(); }

    void Clear()
    {
        // Back to a fresh cache: the values let go of what they hold, and the free slots are in
        // their first order again.
        for (const Entry& e : mLastUsedList)
            mSlots[e.slot] = Slot();
        mLastUsedList.clear();
        mCache.clear();
        mFree.clear();
        for (size_t i = mSlots.size(); i > 0; --i)
            mFree.push_back(i - 1);
        mOverflow = Value{};
    }

private:
    struct Entry {
        Key key;
        size_t slot;
    };
    struct Slot {
        Value value{};
    };

    void EvictLeastRecentlyUsed()
    {
        const Entry& last = mLastUsedList.back();
        mFree.push_back(last.slot);
        mCache.erase(last.key);
        mLastUsedList.pop_back();
        assert(mLastUsedList.size() == mCache.size() && "mLastUsedList.size() == mCache.size()");
    }

    std::vector<Slot> mSlots;
    std::vector<size_t> mFree;
    std::list<Entry> mLastUsedList;
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> mCache;
    Value mOverflow{};
};
