// Save files against the standard .NET formatter: it reads what we write and we read what it writes,
// field for field and byte for byte, over random graphs of every stored class.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "SaveJson.h"

namespace fs = std::filesystem;

namespace {

// Runs SaveCodec and a .NET helper program under mono over the same save files and compares what
// each makes of them. In one direction the helper generates streams with a JSON description, which
// are decoded, compared and encoded again. In the other, Gen builds graphs, they are written out,
// and the helper leaves its own JSON and its own re-encoding beside each file. A kind string picks
// the stored class throughout, and both tests exchange files through the fixture's temporary
// directory.
constexpr int kGraphs = 25;

class SaveInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(INTEROP_MONO).empty() || !fs::exists(INTEROP_EXE))
      GTEST_SKIP() << "mono or mcs is not installed: the .NET interop check cannot run here";
    // A parameterised test's name ends in a slash and an index, such as "/0", so the path is
    // nested and needs create_directories.
    dir_ = fs::temp_directory_path() / ("brindle-interop-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // TearDown runs even when SetUp skipped the test, and dir_ is then still empty.
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // The arguments go to a shell as they stand, so callers quote their paths. A failed ASSERT
  // returns from this function only; the calling test carries on.
  void Mono(const std::string& args) {
    std::string cmd = std::string("\"") + INTEROP_MONO + "\" \"" + INTEROP_EXE + "\" " + args;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }

  static std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }

  fs::path dir_;
};

template <class T>
std::vector<uint8_t> Reencode(const std::vector<uint8_t>& stream) {
  return SaveCodec::ToStream(SaveCodec::FromStream<T>(stream));
}

std::vector<uint8_t> ReencodeAny(const std::string& kind, const std::vector<uint8_t>& stream) {
  if (kind == "record") return Reencode<UserDataList>(stream);
  if (kind == "ing") return Reencode<IngDataList>(stream);
  return Reencode<LocalTextList>(stream);
}

// ---- random graphs made on our side

struct Gen {
  std::mt19937 r;
  explicit Gen(uint32_t seed) : r(seed) {}
  // Gives 0 to n - 1; n must be positive, which is why callers check that a container has elements
  // before drawing an index.
  int N(int n) { return static_cast<int>(r() % static_cast<uint32_t>(n)); }
  int32_t Int() {
    switch (N(4)) {
      case 0: return N(600) - 3;
      case 1: return INT32_MIN;
      case 2: return INT32_MAX;
      default: return static_cast<int32_t>(r());
    }
  }
  std::string Str() {
    static const char* words[] = {"ClearCount", "7", "", "한국어", "a\"b\\c", "tab\there", "x\x01y", "Ελληνικά"};
    if (N(3) == 0) return words[N(8)];
    std::string s;
    for (int i = N(12); i > 0; --i) s.push_back(static_cast<char>(32 + N(95)));
    return s;
  }
  SInt S() { return N(8) == 0 ? SInt::FromStored(Int(), Int(), Int(), Int()) : SInt(Int()); }
  mpz_class Big() {
    mpz_class v = Int();
    // Each step shifts by 32 bits and adds a fresh word: 3 followed by 5 gives 3 * 4294967296 + 5
    // = 12884901893. A negative start stays negative, as the added word is below 2^32.
    for (int i = N(5); i > 0; --i) v = v * mpz_class("4294967296") + static_cast<unsigned long>(r());
    return v;
  }
  // The largest result, 3155378974 * 10^9 ticks, stays below .NET's DateTime.MaxValue of
  // 3155378975999999999.
  nrbf::DateTime Date() { return nrbf::DateTime::FromTicks(static_cast<int64_t>(r() % 3155378975ull) * 1000000000ll, static_cast<uint8_t>(N(3))); }
  template <class V, class F>
  void Fill(nrbf::NetDict<V>& d, F&& make) {
    int mode = N(5);
    if (mode == 0) return;
    std::vector<std::string> keys;
    for (int i = N(mode == 1 ? 40 : 8); i > 0; --i) {
      std::string k = N(2) ? Str() : std::to_string(i);
      d.Set(k, make());
      keys.push_back(k);
      // The key may be new, old or already removed. Removing between insertions matters because a
      // .NET Dictionary reuses freed slots, so later keys can be enumerated ahead of older ones.
      if (N(7) == 0) d.Remove(keys[static_cast<size_t>(N(static_cast<int>(keys.size())))]);
    }
  }
  // A .NET List is serialised with its backing array and version counter, so equal items reached
  // by adding, removing or copying can still differ in bytes.
  template <class T, class F>
  nrbf::NetList<T> List(F&& make) {
    nrbf::NetList<T> l;
    for (int i = N(10); i > 0; --i) l.Add(make());
    if (l.Count() > 0 && N(4) == 0) l.RemoveAt(static_cast<size_t>(N(static_cast<int>(l.Count()))));
    if (N(5) == 0) l = nrbf::NetList<T>::CopyOf(l.Items());
    return l;
  }
  UserDataList Record() {
    UserData u;
    Fill(u._bInt, [&] { return BInt(Big()); });
    Fill(u._sInt, [&] { return S(); });
    Fill(u._list, [&] { return List<SInt>([&] { return S(); }); });
    // The explicit return type is needed because nullopt and a DateTime would deduce differently.
    Fill(u._time, [&]() -> std::optional<nrbf::DateTime> { if (N(3) == 0) return std::nullopt; return Date(); });
    if (N(6) == 0) u._string.reset();
    else Fill(*u._string, [&]() -> std::optional<std::string> { if (N(5) == 0) return std::nullopt; return Str(); });
    Fill(u._dict, [&] { UserData::SIntDict d; Fill(d, [&] { return S(); }); return d; });
    UserDataList l;
    l.Add(std::move(u));
    return l;
  }
  IngDataList Ing() {
    IngData d;
    // Outlives the loop, so a block can be shared within one stage or between stages; the
    // formatter writes such an object once and refers to it afterwards.
    std::vector<std::shared_ptr<IngBlockInfo>> pool;
    for (int i = N(5); i > 0; --i) {
      if (N(8) == 0) { d._list.Add(nullptr); continue; }
      auto st = std::make_shared<IngStageInfo>();
      st->lastPlayDate = Date();
      st->imageNum = 1 + N(500);
      st->moveCount = Int();
      int p = N(4);
      st->progress = p == 0 ? 1.0f : p == 1 ? 0.99f : static_cast<float>(r()) / 4294967296.0f;
      if (N(6) != 0) {
        st->_block = List<std::shared_ptr<IngBlockInfo>>([&] {
          if (!pool.empty() && N(6) == 0) return pool[static_cast<size_t>(N(static_cast<int>(pool.size())))];
          auto b = std::make_shared<IngBlockInfo>(N(10), N(10), N(10), Int());
          pool.push_back(b);
          return b;
        });
      }
      d._list.Add(st);
    }
    IngDataList l;
    l.Add(std::move(d));
    return l;
  }
  LocalTextList Local() {
    LocalTextList l;
    for (int i = N(12); i > 0; --i) {
      LocalTextInfo row;
      for (const auto& [name, field] : LocalTextInfo::kFields) {
        if (N(9) == 0) row.SetNull(name);
        else row.*field = Str();
      }
      l.Add(row);
    }
    return l;
  }
};

class SaveInteropKinds : public SaveInterop, public ::testing::WithParamInterface<std::string> {};

TEST_P(SaveInteropKinds, WeReadWhatDotNetWritesAndWriteItBackByteForByte) {
  const std::string kind = GetParam();
  Mono("gen " + kind + " 1000 " + std::to_string(kGraphs) + " \"" + dir_.string() + "\"");
  for (int i = 0; i < kGraphs; ++i) {
    fs::path stem = dir_ / (kind + "-" + std::to_string(i));
    std::string line = SaveCodec::ReadFirstLine(stem.string() + ".bin");
    SaveJson::Json ours = SaveJson::DecodeAny(line);
    SaveJson::Json theirs = SaveJson::Json::parse(Slurp(stem.string() + ".json"));
    EXPECT_EQ(ours, theirs) << stem;
    auto stream = SaveCodec::DecodeStream(line);
    EXPECT_EQ(ReencodeAny(kind, stream), stream) << "re-encoding differs from .NET for " << stem;
  }
}

TEST_P(SaveInteropKinds, DotNetReadsWhatWeWriteAndWritesTheSameBytes) {
  const std::string kind = GetParam();
  std::vector<std::string> files;
  std::vector<SaveJson::Json> expected;
  // The fixed seed restarts for each kind, while one generator runs through all its graphs, so an
  // added draw changes the graphs after it.
  Gen g(4242);
  std::string args = "read";
  for (int i = 0; i < kGraphs; ++i) {
    std::string path = (dir_ / (kind + "-" + std::to_string(i) + ".bin")).string();
    if (kind == "record") {
      auto x = g.Record();
      SaveCodec::BinarySerialize(x, path);
      expected.push_back(SaveJson::Of(x));
    } else if (kind == "ing") {
      auto x = g.Ing();
      SaveCodec::BinarySerialize(x, path);
      expected.push_back(SaveJson::Of(x));
    } else {
      auto x = g.Local();
      SaveCodec::BinarySerialize(x, path);
      expected.push_back(SaveJson::Of(x));
    }
    files.push_back(path);
    args += " \"" + path + "\"";
  }
  // One mono start handles the whole batch, so the files must all be written first.
  Mono(args);
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(SaveJson::Json::parse(Slurp(files[i] + ".json")), expected[i]) << files[i];
    EXPECT_EQ(Slurp(files[i] + ".net"), Slurp(files[i])) << ".NET wrote " << files[i] << " differently";
  }
}

INSTANTIATE_TEST_SUITE_P(AllFiles, SaveInteropKinds, ::testing::Values("record", "ing", "local"));

}  // namespace
