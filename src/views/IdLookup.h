#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <utility>
#include <vector>

/** Finds the items of a slice id among thousands (an id may stand in several
    screens, so it may have several items): one sorted list, searched once
    per id, instead of a list per id or a scan of every item. */
template <typename Item>
class IdLookup
{
public:
    /** Takes each item with its id; items of one id keep their order. */
    template <typename Items, typename IdOf>
    IdLookup (const Items& items, IdOf idOf)
    {
        entries.reserve ((size_t) items.size());

        for (auto* item : items)
            entries.emplace_back (idOf (*item), item);

        std::stable_sort (entries.begin(), entries.end(), idLess);
    }

    /** Calls the function with every item of that id. */
    template <typename Function>
    void forEach (juce::int64 id, Function&& function) const
    {
        const auto found = std::equal_range (entries.begin(), entries.end(), Entry { id, nullptr }, idLess);

        for (auto it = found.first; it != found.second; ++it)
            function (*it->second);
    }

private:
    using Entry = std::pair<juce::int64, Item*>;

    static bool idLess (const Entry& a, const Entry& b) noexcept { return a.first < b.first; }

    std::vector<Entry> entries;
};
