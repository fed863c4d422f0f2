// List and string-keyed dictionary that keep the bookkeeping of the .NET collections (capacity, version,
// bucket count, slot order with reuse of freed slots), so a file read and written back keeps every field.
#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace nrbf {

// The bucket-count primes of the .NET hash tables and their growth rule.
int32_t HashPrime(int32_t min);
int32_t ExpandHashPrime(int32_t oldSize);

template <class T>
class NetList {
 public:
  NetList() = default;
  // A list made from another collection: capacity equals the count and the version starts at 0.
  static NetList CopyOf(const std::vector<T>& items) {
    NetList l;
    l.items_ = items;
    l.capacity_ = static_cast<int32_t>(items.size());
    return l;
  }
  // As read from a stream: the stored array length and version.
  static NetList Restore(std::vector<T> items, int32_t capacity, int32_t version) {
    NetList l;
    l.items_ = std::move(items);
    l.capacity_ = capacity < static_cast<int32_t>(l.items_.size()) ? static_cast<int32_t>(l.items_.size()) : capacity;
    l.version_ = version;
    return l;
  }

  void Add(T v) {
    if (static_cast<int32_t>(items_.size()) == capacity_) capacity_ = capacity_ == 0 ? 4 : capacity_ * 2;
    items_.push_back(std::move(v));
    ++version_;
  }
  void RemoveAt(size_t i) {
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    ++version_;
  }
  void Clear() {
    items_.clear();
    ++version_;
  }
  void Sort(auto less) {
    std::stable_sort(items_.begin(), items_.end(), less);
    ++version_;
  }

  size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  T& operator[](size_t i) { return items_[i]; }
  const T& operator[](size_t i) const { return items_[i]; }
  T& Back() { return items_.back(); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  const std::vector<T>& Items() const { return items_; }

  int32_t capacity() const { return capacity_; }
  int32_t version() const { return version_; }

 private:
  std::vector<T> items_;
  int32_t capacity_ = 0;
  int32_t version_ = 0;
};

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <class V>
class NetDict {
 public:
  struct Entry {
    std::string key;
    V value{};
    bool used = false;
    size_t hash = 0;
  };

  V* Find(std::string_view k) {
    size_t at = Locate(k, HashOf(k));
    return at == kNone || !table_[at] ? nullptr : &slots_[table_[at] - 1].value;
  }
  const V* Find(std::string_view k) const {
    size_t at = Locate(k, HashOf(k));
    return at == kNone || !table_[at] ? nullptr : &slots_[table_[at] - 1].value;
  }
  bool Contains(std::string_view k) const { return Find(k) != nullptr; }

  // The indexer's set: replaces an existing value or adds the key.
  V& Set(std::string_view k, V v) {
    size_t h = HashOf(k);
    size_t at = Locate(k, h);
    ++version_;
    if (at != kNone && table_[at]) {
      Entry& e = slots_[table_[at] - 1];
      e.value = std::move(v);
      return e.value;
    }
    return Insert(std::string(k), h, std::move(v));
  }

  bool Remove(std::string_view k) {
    size_t at = Locate(k, HashOf(k));
    if (at == kNone || !table_[at]) return false;
    size_t slot = table_[at] - 1;
    Unlink(at);
    slots_[slot] = Entry{};
    free_.push_back(slot);
    ++version_;
    return true;
  }

  size_t Count() const { return count_; }

  // Calls f(key, value) in the order the dictionary enumerates (and writes) its pairs.
  template <class F>
  void ForEach(F&& f) const {
    for (const Entry& e : slots_)
      if (e.used) f(e.key, e.value);
  }
  template <class F>
  void ForEach(F&& f) {
    for (Entry& e : slots_)
      if (e.used) f(e.key, e.value);
  }

  int32_t version() const { return version_; }
  int32_t hashSize() const { return hashSize_; }

  // Rebuilds a dictionary as the .NET one does after reading it: pairs added in order to a table of
  // the stored size; a repeated key is an error.
  static NetDict Restore(int32_t version, int32_t hashSize, std::vector<std::pair<std::string, V>> pairs) {
    NetDict d;
    if (hashSize < 0) throw std::invalid_argument("negative dictionary size");
    if (hashSize > 0 || !pairs.empty()) d.hashSize_ = HashPrime(hashSize);
    d.slots_.reserve(pairs.size());
    d.Rehash(TableFor(pairs.size()));
    for (auto& [k, v] : pairs) {
      size_t h = HashOf(k);
      size_t at = d.Locate(k, h);
      if (Occupied(d, at)) throw std::invalid_argument("dictionary key \"" + k + "\" stored twice");
      d.Insert(std::move(k), h, std::move(v));
    }
    d.version_ = version;
    return d;
  }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  static size_t HashOf(std::string_view k) { return std::hash<std::string_view>{}(k); }
  static bool Occupied(const NetDict& d, size_t at) { return at != kNone && d.table_[at] != 0; }
  // A power of two at least twice the count, so probe runs stay short.
  static size_t TableFor(size_t count) {
    size_t n = 8;
    while (n < 2 * count + 2) n *= 2;
    return n;
  }

  // The table position holding k, or the empty one where it would go; kNone while there is no table.
  size_t Locate(std::string_view k, size_t h) const {
    if (table_.empty()) return kNone;
    size_t mask = table_.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
      uint32_t t = table_[i];
      if (!t) return i;
      const Entry& e = slots_[t - 1];
      if (e.hash == h && e.key == k) return i;
    }
  }

  void Rehash(size_t size) {
    table_.assign(size, 0);
    size_t mask = size - 1;
    for (size_t s = 0; s < slots_.size(); ++s) {
      if (!slots_[s].used) continue;
      size_t i = slots_[s].hash & mask;
      while (table_[i]) i = (i + 1) & mask;
      table_[i] = static_cast<uint32_t>(s + 1);
    }
  }

  // Empties a table position, shifting back the entries of its probe run that would otherwise be cut off.
  void Unlink(size_t at) {
    size_t mask = table_.size() - 1;
    size_t i = at;
    for (size_t j = (i + 1) & mask; table_[j]; j = (j + 1) & mask) {
      size_t home = slots_[table_[j] - 1].hash & mask;
      bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
      if (!stays) {
        table_[i] = table_[j];
        i = j;
      }
    }
    table_[i] = 0;
    --count_;
  }

  V& Insert(std::string k, size_t h, V v) {
    if (2 * (count_ + 1) + 2 > table_.size()) Rehash(TableFor(count_ + 1));
    size_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      if (hashSize_ == 0) {
        hashSize_ = HashPrime(0);
      } else if (static_cast<int32_t>(slots_.size()) == hashSize_) {
        hashSize_ = ExpandHashPrime(hashSize_);
      }
      slot = slots_.size();
      if (slot >= UINT32_MAX - 1) throw std::length_error("dictionary is too large");
      slots_.emplace_back();
    }
    Entry& e = slots_[slot];
    e.key = std::move(k);
    e.value = std::move(v);
    e.used = true;
    e.hash = h;
    size_t mask = table_.size() - 1;
    size_t i = h & mask;
    while (table_[i]) i = (i + 1) & mask;
    table_[i] = static_cast<uint32_t>(slot + 1);
    ++count_;
    return e.value;
  }

  std::vector<Entry> slots_;
  std::vector<size_t> free_;
  std::vector<uint32_t> table_;  // slot + 1 by open addressing; 0 is empty
  size_t count_ = 0;
  int32_t version_ = 0;
  int32_t hashSize_ = 0;
};

}  // namespace nrbf
