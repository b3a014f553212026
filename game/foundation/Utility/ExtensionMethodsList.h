#pragma once
// Small operations on lists: a random element, swaps, shuffle, rotation, containment. Bad indexes (negative
// or past the end) and null lists are refused with an error and change nothing.

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace OstrelPackages::Tool {

class ExtensionMethodsList {
public:
    // An element at a uniformly random index; the type's default for an empty list.
    template <class T>
    static T GetRandomValue(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }

    template <class T>
    static bool Swap(std::vector<T>* list, int first, int second) {
        if (!list) {
            engine::Log::Error("Can't swap indexes, the list is null");
            return false;
        }
        const int count = static_cast<int>(list->size());
        if (first < 0 || second < 0) {
            engine::Log::Error("Can't swap indexes, the list is out of range : {} < 0", std::min(first, second));
            return false;
        }
        if (first >= count || second >= count) {
            engine::Log::Error("Can't swap indexes, the list is out of range : {} > {}", std::max(first, second),
                               count);
            return false;
        }
        std::swap((*list)[static_cast<size_t>(first)], (*list)[static_cast<size_t>(second)]);
        return true;
    }
    template <class T>
    static bool Swap(std::vector<T>& list, int first, int second) {
        return Swap(&list, first, second);
    }

    // Each element swapped with one at a uniformly random index.
    template <class T>
    static void Shuffle(std::vector<T>* list) {
        if (!list) {
            engine::Log::Error("Can't shuffle, the list is null");
            return;
        }
        const int count = static_cast<int>(list->size());
        for (int i = 0; i < count; ++i)
            std::swap((*list)[static_cast<size_t>(i)], (*list)[static_cast<size_t>(engine::Random::Range(0, count))]);
    }
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Shuffle(&list);
    }

    // Rotates: a positive offset moves the last `offset` elements to the front, a negative one the first
    // |offset| to the end. |offset| must be below the count.
    template <class T>
    static bool Shift(std::vector<T>* list, int offset) {
        if (!list) {
            engine::Log::Error("Can't shift, the list is null");
            return false;
        }
        const long count = static_cast<long>(list->size());
        const long magnitude = std::labs(static_cast<long>(offset));
        if (magnitude >= count) {
            engine::Log::Error("Can't shift, the list does not have enough elements");
            return false;
        }
        if (offset > 0)
            std::rotate(list->begin(), list->end() - magnitude, list->end());
        else
            std::rotate(list->begin(), list->begin() + magnitude, list->end());
        return true;
    }
    template <class T>
    static bool Shift(std::vector<T>& list, int offset) {
        return Shift(&list, offset);
    }

    // Whether every element of `values` is in `source` (duplicates in `values` need one match each).
    template <class T>
    static bool ContainsAll(const std::vector<T>& source, const std::vector<T>& values) {
        return std::all_of(values.begin(), values.end(),
                           [&](const T& v) { return std::find(source.begin(), source.end(), v) != source.end(); });
    }

    // Exchanges the elements of the inclusive range [baseFirst, baseSecond] with those of
    // [destFirst, destSecond]. Ranges of different lengths trade places, the elements between them staying in
    // order; overlapping ranges are refused.
    template <class T>
    static bool SwapRange(std::vector<T>* list, int baseFirst, int baseSecond, int destFirst, int destSecond) {
        if (!list) {
            engine::Log::Error("Can't swap index range, the list is null");
            return false;
        }
        const int count = static_cast<int>(list->size());
        const int largest = std::max({baseFirst, baseSecond, destFirst, destSecond});
        const int smallest = std::min({baseFirst, baseSecond, destFirst, destSecond});
        if (smallest < 0) {
            engine::Log::Error("Can't swap index range, the list is out of range : {} < 0", smallest);
            return false;
        }
        if (largest >= count) {
            engine::Log::Error("Can't swap index range, the list is out of range : {} > {}", largest, count);
            return false;
        }
        if (baseSecond < baseFirst || destSecond < destFirst) {
            engine::Log::Error(
                "Can't swap index range, baseFirstIndex < baseSecondIndex OR destFirstIndex < destSecondIndex");
            return false;
        }
        if (baseFirst <= destSecond && destFirst <= baseSecond) {
            engine::Log::Error("Can't swap index range, the ranges overlap");
            return false;
        }
        const bool baseFirstInList = baseFirst < destFirst;
        const int a0 = baseFirstInList ? baseFirst : destFirst, a1 = baseFirstInList ? baseSecond : destSecond;
        const int b0 = baseFirstInList ? destFirst : baseFirst, b1 = baseFirstInList ? destSecond : baseSecond;
        const auto at = [&](int i) { return list->begin() + i; };
        std::vector<T> result;
        result.reserve(list->size());
        result.insert(result.end(), std::make_move_iterator(list->begin()), std::make_move_iterator(at(a0)));
        result.insert(result.end(), std::make_move_iterator(at(b0)), std::make_move_iterator(at(b1 + 1)));
        result.insert(result.end(), std::make_move_iterator(at(a1 + 1)), std::make_move_iterator(at(b0)));
        result.insert(result.end(), std::make_move_iterator(at(a0)), std::make_move_iterator(at(a1 + 1)));
        result.insert(result.end(), std::make_move_iterator(at(b1 + 1)), std::make_move_iterator(list->end()));
        *list = std::move(result);
        return true;
    }
    template <class T>
    static bool SwapRange(std::vector<T>& list, int baseFirst, int baseSecond, int destFirst, int destSecond) {
        return SwapRange(&list, baseFirst, baseSecond, destFirst, destSecond);
    }
};

}  // namespace OstrelPackages::Tool
