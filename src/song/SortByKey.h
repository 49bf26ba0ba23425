#pragma once

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

// Compares keys in the chosen direction.
struct Direction
{
    bool bDescending = false;

    template <typename Key>
    bool operator()(const Key& a, const Key& b) const
    {
        return bDescending ? b < a : a < b;
    }
};

// A stable sort that computes each item's key once. Being a merge sort, it also ends safely when the
// comparison is not a strict order. A list already in order, as the wheel's sections mostly are after its sorts, is
// left as it is after one pass.
template <typename Item, typename GetKey, typename Less = Direction>
void SortByKey(std::vector<Item>& items, GetKey getKey, Less less = {})
{
    std::vector<std::invoke_result_t<GetKey, const Item&>> keys;
    keys.reserve(items.size());
    for (const Item& item : items)
        keys.push_back(getKey(item));

    if (std::is_sorted(keys.begin(), keys.end(), less))
        return;

    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return less(keys[a], keys[b]); });

    std::vector<Item> sorted;
    sorted.reserve(items.size());
    for (size_t i : order)
        sorted.push_back(std::move(items[i]));
    items = std::move(sorted);
}
