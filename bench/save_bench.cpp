// Save codec speed: a full record and three 100-piece unfinished puzzles, to and from the save text.
#include <benchmark/benchmark.h>

#include "data/SaveCodec.h"
#include "data/nrbf/Reader.h"
#include "data/nrbf/Writer.h"

namespace {

// Builds the same logical record on each call: 500 stages with two dictionary entries each, a
// reward list and a few single values. The encode, decode and stage benchmarks all start from it,
// so their times can be set side by side.
UserDataList FullRecord() {
  SInt::Prepare(7);
  UserData u;
  u.SetString(USER_DATA::Uid, "3f9c2a7e-51b4-4d0e-9a6f-0c8e2b1d4a77");
  for (int num = 1; num <= 500; ++num) {
    // Sides run from 3 to 10, so piece counts run from 9 to 100: stage 7 gives 10 * 10 = 100,
    // stage 8 gives 9. The move count adds 0 to 36 to that; stage 40 gets 9 + 3 = 12.
    int pieces = (3 + num % 8) * (3 + num % 8);
    u.SetDict(USER_DATA::StageMoveCount, std::to_string(num), pieces + num % 37);
    u.SetDict(USER_DATA::StageBlockCount, std::to_string(num), pieces);
  }
  // Multiples of 3 up to 486, so the rewarded numbers stay within the 500 stages.
  for (int p = 1; p <= 162; ++p) u.AddList(USER_DATA::RewardedPictureNumList, SInt(p * 3), false);
  u.SetSInt(USER_DATA::ClearCount, 500);
  u.SetSInt(USER_DATA::RankTryCount, 77);
  u.SetSInt(USER_DATA::OpenPuzzleCountStep, 5);
  // A fixed time instead of the clock keeps the saved value the same from run to run.
  u.SetTime(USER_DATA::SaveTime, nrbf::DateTime::FromTicks(638000000000000000, nrbf::DateTime::Local));
  UserDataList l;
  l.Add(std::move(u));
  return l;
}

IngDataList ThreePuzzles() {
  IngData d;
  for (int s = 0; s < 3; ++s) {
    auto st = std::make_shared<IngStageInfo>();
    st->imageNum = 10 + s;
    // A tick is 100 ns, so the three puzzles are dated one second apart.
    st->lastPlayDate = nrbf::DateTime::FromTicks(638000000000000000 + s * 10000000LL, nrbf::DateTime::Local);
    st->progress = 0.25f * static_cast<float>(s);
    st->moveCount = 40 + s;
    IngBlockList blocks;
    // The first pair walks the 10x10 grid row by row and the second pair scatters the values: i =
    // 13 gives (3, 1) and (1, 9).
    for (int i = 0; i < 100; ++i) blocks.Add(std::make_shared<IngBlockInfo>(i % 10, i / 10, (i * 7) % 10, (i * 3) % 10));
    st->_block = std::move(blocks);
    d._list.Add(st);
  }
  IngDataList l;
  l.Add(std::move(d));
  return l;
}

void BM_RecordEncode(benchmark::State& state) {
  // Built once before the loop, so only the serialising is timed.
  UserDataList rec = FullRecord();
  for (auto _ : state) benchmark::DoNotOptimize(SaveCodec::BinarySerialize(rec));
}

void BM_RecordDecode(benchmark::State& state) {
  // The input comes from the encoder itself, so a change to the save format changes what this
  // measures too; text_bytes shows the size.
  std::string text = SaveCodec::BinarySerialize(FullRecord());
  state.counters["text_bytes"] = static_cast<double>(text.size());
  for (auto _ : state) benchmark::DoNotOptimize(SaveCodec::BinaryDeserializeFromString<UserDataList>(text));
}

void BM_IngEncode(benchmark::State& state) {
  IngDataList ing = ThreePuzzles();
  for (auto _ : state) benchmark::DoNotOptimize(SaveCodec::BinarySerialize(ing));
}

void BM_IngDecode(benchmark::State& state) {
  std::string text = SaveCodec::BinarySerialize(ThreePuzzles());
  for (auto _ : state) benchmark::DoNotOptimize(SaveCodec::BinaryDeserializeFromString<IngDataList>(text));
}

// The full record's stages, to see where its time goes: graph building, stream writing, text encoding; text
// decoding, stream reading, record building.
void BM_RecordStageToGraph(benchmark::State& state) {
  UserDataList rec = FullRecord();
  for (auto _ : state) {
    // A new graph for each pass, so creating and freeing its nodes counts towards this stage.
    nrbf::Graph g;
    SaveCodec::ToGraph(rec, g);
    benchmark::DoNotOptimize(g.root);
  }
}
void BM_RecordStageWrite(benchmark::State& state) {
  nrbf::Graph g;
  SaveCodec::ToGraph(FullRecord(), g);
  // Declared outside the loop so that the storage grown by the first pass can serve the later
  // ones.
  std::vector<uint8_t> out;
  for (auto _ : state) {
    nrbf::Write(g, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["stream_bytes"] = static_cast<double>(out.size());
}
void BM_RecordStageEncodeText(benchmark::State& state) {
  nrbf::Graph g;
  SaveCodec::ToGraph(FullRecord(), g);
  // The stream is prepared before timing, leaving only the step from bytes to text in the loop.
  std::vector<uint8_t> bytes = nrbf::Write(g);
  for (auto _ : state) benchmark::DoNotOptimize(SaveCodec::EncodeStream(bytes));
}
void BM_RecordStageDecodeText(benchmark::State& state) {
  std::string text = SaveCodec::BinarySerialize(FullRecord());
  for (auto _ : state) benchmark::DoNotOptimize(SaveCodec::DecodeStream(text));
}
void BM_RecordStageRead(benchmark::State& state) {
  // Encoding and then undoing just the text layer yields the raw stream that the reader takes.
  std::vector<uint8_t> bytes = SaveCodec::DecodeStream(SaveCodec::BinarySerialize(FullRecord()));
  for (auto _ : state) {
    nrbf::Graph g;
    nrbf::Read(bytes, g);
    benchmark::DoNotOptimize(g.root);
  }
}
void BM_RecordStageFromGraph(benchmark::State& state) {
  std::vector<uint8_t> bytes = SaveCodec::DecodeStream(SaveCodec::BinarySerialize(FullRecord()));
  nrbf::Graph g;
  nrbf::Read(bytes, g);
  state.counters["nodes"] = static_cast<double>(g.NodeCount());
  // Every pass converts the same graph, so the figure holds only while FromGraph leaves that graph
  // unchanged.
  for (auto _ : state) benchmark::DoNotOptimize(SaveCodec::FromGraph<UserDataList>(g));
}
// The stages run without repetitions and print one figure each, enough to compare their shares;
// the whole-codec benchmarks below report aggregates, which include the median.
BENCHMARK(BM_RecordStageToGraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordStageWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordStageEncodeText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordStageDecodeText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordStageRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordStageFromGraph)->Unit(benchmark::kMicrosecond);

// Goal: full record encode and decode each under 0.4 ms (median).
BENCHMARK(BM_RecordEncode)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RecordDecode)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
// The puzzles have no goal of their own; the one stated above covers only the full record.
BENCHMARK(BM_IngEncode)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_IngDecode)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
