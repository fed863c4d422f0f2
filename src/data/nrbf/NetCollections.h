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
  };

  V* Find(std::string_view k) {
    auto it = index_.find(k);
    return it == index_.end() ? nullptr : &slots_[it->second].value;
  }
  const V* Find(std::string_view k) const {
    auto it = index_.find(k);
    return it == index_.end() ? nullptr : &slots_[it->second].value;
  }
  bool Contains(std::string_view k) const { return index_.find(k) != index_.end(); }

  // The indexer's set: replaces an existing value or adds the key.
  V& Set(std::string_view k, V v) {
    auto it = index_.find(k);
    ++version_;
    if (it != index_.end()) {
      slots_[it->second].value = std::move(v);
      return slots_[it->second].value;
    }
    return Insert(std::string(k), std::move(v));
  }

  bool Remove(std::string_view k) {
    auto it = index_.find(k);
    if (it == index_.end()) return false;
    size_t slot = it->second;
    index_.erase(it);
    slots_[slot] = Entry{};
    free_.push_back(slot);
    ++version_;
    return true;
  }

  size_t Count() const { return index_.size(); }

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
    for (auto& [k, v] : pairs) {
      if (d.index_.find(k) != d.index_.end()) throw std::invalid_argument("dictionary key \"" + k + "\" stored twice");
      d.Insert(std::move(k), std::move(v));
    }
    d.version_ = version;
    return d;
  }

 private:
  V& Insert(std::string k, V v) {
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
      slots_.emplace_back();
    }
    Entry& e = slots_[slot];
    e.key = std::move(k);
    e.value = std::move(v);
    e.used = true;
    index_.emplace(e.key, slot);
    return e.value;
  }

  std::vector<Entry> slots_;
  std::vector<size_t> free_;
  std::unordered_map<std::string, size_t, TextHash, std::equal_to<>> index_;
  int32_t version_ = 0;
  int32_t hashSize_ = 0;
};

}  // namespace nrbf
