// The save dictionaries' own index under many adds, replaces and removes, checked against a plain map.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "data/nrbf/NetCollections.h"

TEST(NetDict, IndexMatchesAPlainMapThroughAddsReplacesAndRemoves) {
  // The fixed seed makes a failure repeatable. With only 700 keys over 20000 steps, most keys are
  // replaced, removed and added again many times.
  std::mt19937 rng(12345);
  nrbf::NetDict<int> d;
  std::map<std::string, int> ref;
  for (int step = 0; step < 20000; ++step) {
    std::string key = std::to_string(rng() % 700);
    switch (rng() % 3) {
      case 0:
      case 1:
        d.Set(key, step);
        ref[key] = step;
        break;
      // Remove reports whether the key was present, just as erase returns 1 or 0.
      default: EXPECT_EQ(d.Remove(key), ref.erase(key) == 1) << key; break;
    }
    // The full comparison runs at steps 0, 997, 1994 and so on, 21 times in all, and also looks up
    // absent keys.
    if (step % 997 == 0) {
      ASSERT_EQ(d.Count(), ref.size());
      for (int k = 0; k < 700; ++k) {
        std::string q = std::to_string(k);
        auto it = ref.find(q);
        const int* v = d.Find(q);
        ASSERT_EQ(v != nullptr, it != ref.end()) << q;
        if (v) EXPECT_EQ(*v, it->second) << q;
      }
    }
  }
  size_t seen = 0;
  d.ForEach([&](const std::string& k, int v) {
    // at throws for a key the map lacks, and the count then rules out skipped entries.
    EXPECT_EQ(ref.at(k), v);
    ++seen;
  });
  EXPECT_EQ(seen, ref.size());
}

TEST(NetDict, RestoreRejectsARepeatedKey) {
  std::vector<std::pair<std::string, int>> pairs = {{"a", 1}, {"b", 2}, {"a", 3}};
  // A repeated key is refused; the later value does not overwrite the earlier one.
  EXPECT_THROW(nrbf::NetDict<int>::Restore(1, 3, pairs), std::invalid_argument);
  pairs.pop_back();
  auto d = nrbf::NetDict<int>::Restore(4, 3, pairs);
  ASSERT_NE(d.Find("b"), nullptr);
  EXPECT_EQ(*d.Find("b"), 2);
  EXPECT_EQ(d.Count(), 2u);
  EXPECT_EQ(d.version(), 4);
}
