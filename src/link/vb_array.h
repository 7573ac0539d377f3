/*
 * Holds Hi-Lo+1 items in a std::array so that index Lo reaches the first one: operator[] checks
 * Lo..Hi, throws out_of_range otherwise, and then uses i-Lo. Iteration walks the storage from
 * first to last.
 */
#pragma once
// Fixed arrays indexed as the program's tables are (1-based where the table is), checked on every access.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>

template <class T, int Lo, int Hi>
class VbArray {
  public:
    static_assert(Hi >= Lo);
    VbArray() : items_{} {}
    // A start list must fill every slot exactly; any other length throws logic_error.
    VbArray(std::initializer_list<T> values) : items_{} {
        if (values.size() != items_.size()) throw std::logic_error("VbArray: wrong number of start values");
        std::size_t i = 0;
        for (const T& v : values) items_[i++] = v;
    }
    T& operator[](int i) { return items_.at(offset(i)); }
    const T& operator[](int i) const { return items_.at(offset(i)); }
    static constexpr int lower() { return Lo; }
    static constexpr int upper() { return Hi; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    static std::size_t offset(int i) {
        // For VbArray<T, 1, 12>, index 1 is slot 0 and 12 is slot 11; 0 or 13 throws.
        if (i < Lo || i > Hi) throw std::out_of_range("VbArray index " + std::to_string(i));
        return static_cast<std::size_t>(i - Lo);
    }
    std::array<T, static_cast<std::size_t>(Hi - Lo + 1)> items_;
};
