// Synthesises the game's sound effects and music tracks as WAV files; make_sounds.sh encodes them to OGG.
// Everything is computed from fixed seeds, so the same source always gives the same sounds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

struct Rng {
  uint64_t s;
  uint64_t Next() {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  int Int(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
};

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Adds a tone into `b` at time t0 (seconds). `wrap` makes the buffer circular (for seamless music loops).
void Tone(Buffer& b, double t0, double dur, double freq, double amp, double attack, double decay,
          const std::vector<double>& harmonics, bool wrap = false, double glide = 0.0) {
  const int start = static_cast<int>(t0 * kRate);
  const int len = static_cast<int>((dur + decay * 4) * kRate);
  double phase[8] = {0};
  for (int i = 0; i < len; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double env = t < attack ? t / attack : (t < dur ? 1.0 : std::exp(-(t - dur) / decay));
    if (t >= attack && t < dur) env = std::exp(-(t - attack) / (decay * 3 + dur));
    const double f = freq * (1.0 + glide * std::min(t / std::max(dur, 1e-3), 1.0));
    double v = 0;
    for (size_t h = 0; h < harmonics.size() && h < 8; ++h) {
      phase[h] += 2 * kPi * f * (h + 1) / kRate;
      v += harmonics[h] * std::sin(phase[h]) * std::exp(-t * h * 1.5);
    }
    int idx = start + i;
    if (wrap) idx %= static_cast<int>(b.size());
    else if (idx >= static_cast<int>(b.size())) break;
    b[idx] += static_cast<float>(v * env * amp);
  }
}

void Noise(Buffer& b, double t0, double dur, double amp, double cutoffFrom, double cutoffTo, uint64_t seed) {
  Rng r{seed};
  const int start = static_cast<int>(t0 * kRate), len = static_cast<int>(dur * kRate);
  double lp = 0, lp2 = 0;
  for (int i = 0; i < len && start + i < static_cast<int>(b.size()); ++i) {
    const double t = static_cast<double>(i) / len;
    const double cutoff = cutoffFrom + (cutoffTo - cutoffFrom) * t;
    const double a = 1.0 - std::exp(-2 * kPi * cutoff / kRate);
    const double n = r.Unit() * 2 - 1;
    lp += a * (n - lp);
    lp2 += a * (lp - lp2);
    const double env = std::sin(kPi * t);
    b[start + i] += static_cast<float>((lp - lp2 * 0.5) * env * amp);
  }
}

// A small echo-reverb; with wrap it runs twice around the loop so the tail of the end sounds at the start.
void Reverb(Buffer& b, double mix, bool wrap) {
  const int taps[4] = {1557, 1617, 1491, 1422};
  const double fb = 0.72;
  Buffer out(b.size(), 0.0f);
  for (int c = 0; c < 4; ++c) {
    Buffer comb(b.size(), 0.0f);
    const int passes = wrap ? 2 : 1;
    for (int p = 0; p < passes; ++p)
      for (size_t i = 0; i < b.size(); ++i) {
        const long j = static_cast<long>(i) - taps[c] * 3;
        float prev = 0;
        if (j >= 0) prev = comb[j];
        else if (wrap) prev = comb[j + static_cast<long>(b.size())];
        comb[i] = static_cast<float>(b[i] + prev * fb);
      }
    for (size_t i = 0; i < b.size(); ++i) out[i] += comb[i] * 0.25f;
  }
  double lp = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    lp += 0.3 * (out[i] - lp);
    b[i] = static_cast<float>(b[i] * (1 - mix) + lp * mix * 0.5);
  }
}

void Normalise(Buffer& b, double peak) {
  float m = 0;
  for (float v : b) m = std::max(m, std::fabs(v));
  if (m <= 0) return;
  for (float& v : b) v = static_cast<float>(v / m * peak);
}

// Short fades at both ends so an effect never starts or stops with a click.
void Edges(Buffer& b, double fadeIn, double fadeOut) {
  const int fi = static_cast<int>(fadeIn * kRate), fo = static_cast<int>(fadeOut * kRate);
  for (int i = 0; i < fi && i < static_cast<int>(b.size()); ++i) b[i] *= static_cast<float>(i) / fi;
  for (int i = 0; i < fo && i < static_cast<int>(b.size()); ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / fo;
}

bool WriteWav(const std::string& path, const Buffer& b) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const uint32_t dataBytes = static_cast<uint32_t>(b.size() * 2);
  auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(dataBytes);
  for (float v : b) {
    const int16_t s = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    std::fwrite(&s, 2, 1, f);
  }
  return std::fclose(f) == 0;
}

Buffer Make(double seconds) { return Buffer(static_cast<size_t>(seconds * kRate), 0.0f); }

const std::vector<double> kBell = {1.0, 0.0, 0.35, 0.0, 0.15, 0.0, 0.05};
const std::vector<double> kSoft = {1.0, 0.25, 0.08};
const std::vector<double> kPure = {1.0};

// --- Effects -----------------------------------------------------------------------------------

Buffer Intro() {  // a gentle rising chime: the game is ready
  Buffer b = Make(2.2);
  const double notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) Tone(b, 0.02 + i * 0.14, 0.05, Midi(notes[i]), 0.5, 0.005, 0.35, kBell);
  Tone(b, 0.6, 0.4, Midi(60), 0.25, 0.05, 0.5, kSoft);
  Tone(b, 0.6, 0.4, Midi(67), 0.2, 0.05, 0.5, kSoft);
  Reverb(b, 0.35, false);
  Edges(b, 0.002, 0.3);
  Normalise(b, 0.7);
  return b;
}

Buffer Click() {
  Buffer b = Make(0.09);
  Tone(b, 0, 0.004, 1500, 0.6, 0.001, 0.018, kSoft);
  Tone(b, 0, 0.004, 2400, 0.2, 0.001, 0.01, kPure);
  Edges(b, 0.001, 0.02);
  Normalise(b, 0.6);
  return b;
}

Buffer ClickBack() {  // two falling ticks
  Buffer b = Make(0.16);
  Tone(b, 0, 0.004, 1100, 0.6, 0.001, 0.018, kSoft);
  Tone(b, 0.05, 0.004, 740, 0.6, 0.001, 0.025, kSoft);
  Edges(b, 0.001, 0.03);
  Normalise(b, 0.6);
  return b;
}

Buffer Swipe() {  // a soft whoosh sweeping up
  Buffer b = Make(0.32);
  Noise(b, 0, 0.3, 1.0, 400, 3200, 11);
  Edges(b, 0.005, 0.05);
  Normalise(b, 0.5);
  return b;
}

Buffer Unlock() {  // a latch clicks open and two bright notes rise
  Buffer b = Make(1.0);
  Tone(b, 0, 0.003, 2200, 0.5, 0.0005, 0.01, kSoft);
  Noise(b, 0, 0.04, 0.6, 3000, 2000, 5);
  Tone(b, 0.08, 0.05, Midi(79), 0.5, 0.004, 0.22, kBell);
  Tone(b, 0.2, 0.08, Midi(86), 0.5, 0.004, 0.3, kBell);
  Reverb(b, 0.3, false);
  Edges(b, 0.001, 0.2);
  Normalise(b, 0.7);
  return b;
}

Buffer Blend() {  // one second of airy shimmer while the pieces fade in
  Buffer b = Make(1.2);
  const double chord[] = {64, 67, 71, 74, 79};
  for (int i = 0; i < 5; ++i) Tone(b, 0.05 + i * 0.09, 0.5, Midi(chord[i] + 12), 0.18, 0.15, 0.25, kPure);
  Noise(b, 0, 1.0, 0.15, 3000, 6000, 23);
  Reverb(b, 0.4, false);
  Edges(b, 0.01, 0.25);
  Normalise(b, 0.55);
  return b;
}

Buffer BlockClick() {  // a woody tap
  Buffer b = Make(0.1);
  Tone(b, 0, 0.004, 520, 0.8, 0.001, 0.025, kSoft, false, -0.3);
  Noise(b, 0, 0.015, 0.4, 2500, 1500, 3);
  Edges(b, 0.001, 0.03);
  Normalise(b, 0.65);
  return b;
}

Buffer BlockFail() {  // a low, muted double bump
  Buffer b = Make(0.3);
  Tone(b, 0, 0.05, 180, 0.7, 0.003, 0.04, {1.0, 0.4, 0.25, 0.1});
  Tone(b, 0.11, 0.05, 150, 0.7, 0.003, 0.05, {1.0, 0.4, 0.25, 0.1});
  Edges(b, 0.001, 0.05);
  Normalise(b, 0.65);
  return b;
}

Buffer BlockPlus() {  // a bubbly pop rising in pitch: pieces joined
  Buffer b = Make(0.3);
  Tone(b, 0, 0.06, 600, 0.7, 0.002, 0.05, kSoft, false, 0.8);
  Tone(b, 0.07, 0.03, Midi(84), 0.35, 0.002, 0.08, kBell);
  Edges(b, 0.001, 0.05);
  Normalise(b, 0.65);
  return b;
}

Buffer BlockCorrect() {  // a bright two-note ding: pieces fixed in place
  Buffer b = Make(0.7);
  Tone(b, 0, 0.04, Midi(88), 0.55, 0.002, 0.2, kBell);
  Tone(b, 0.07, 0.05, Midi(95), 0.5, 0.002, 0.28, kBell);
  Reverb(b, 0.25, false);
  Edges(b, 0.001, 0.15);
  Normalise(b, 0.65);
  return b;
}

Buffer BlockHint() {  // a quick sparkling glissando
  Buffer b = Make(0.9);
  const double scale[] = {0, 2, 4, 7, 9, 12, 14, 16, 19};
  for (int i = 0; i < 9; ++i) Tone(b, i * 0.045, 0.02, Midi(76 + scale[i]), 0.35, 0.002, 0.15, kBell);
  Reverb(b, 0.35, false);
  Edges(b, 0.001, 0.2);
  Normalise(b, 0.6);
  return b;
}

Buffer Clear() {  // a small fanfare: an arpeggio landing on a ringing major chord
  Buffer b = Make(2.8);
  const double run[] = {60, 64, 67, 72, 76};
  for (int i = 0; i < 5; ++i) Tone(b, i * 0.1, 0.06, Midi(run[i]), 0.45, 0.004, 0.25, kBell);
  for (double n : {72.0, 76.0, 79.0, 84.0}) Tone(b, 0.55, 0.6, Midi(n), 0.3, 0.01, 0.6, kBell);
  for (double n : {48.0, 55.0}) Tone(b, 0.55, 0.8, Midi(n), 0.3, 0.02, 0.6, kSoft);
  Reverb(b, 0.4, false);
  Edges(b, 0.001, 0.4);
  Normalise(b, 0.75);
  return b;
}

// --- Music -------------------------------------------------------------------------------------

struct Track {
  const char* file;
  double bpm;
  int root;                       // MIDI note of the key
  std::vector<std::vector<int>> chords;  // scale-relative chord roots and qualities, one per bar
  uint64_t seed;
  bool minor;
};

// A calm loop: pad chords, a plucked arpeggio, a soft bass and a sparse melody, wrapping seamlessly.
Buffer Music(const Track& t) {
  const double beat = 60.0 / t.bpm;
  const int bars = 32;
  const double barLen = beat * 4;
  Buffer b = Make(bars * barLen);
  Rng r{t.seed};
  const int majorScale[] = {0, 2, 4, 5, 7, 9, 11};
  const int minorScale[] = {0, 2, 3, 5, 7, 8, 10};
  const int* scale = t.minor ? minorScale : majorScale;
  auto degree = [&](int d) { return t.root + scale[((d % 7) + 7) % 7] + 12 * ((d >= 0 ? d : d - 6) / 7); };
  for (int bar = 0; bar < bars; ++bar) {
    const std::vector<int>& ch = t.chords[bar % t.chords.size()];
    const int d = ch[0];
    const double t0 = bar * barLen;
    // Pad: triad held for the bar, soft attack.
    for (int k = 0; k < 3; ++k)
      Tone(b, t0, barLen * 0.95, Midi(degree(d + 2 * k)), 0.06, barLen * 0.3, barLen * 0.3, kSoft, true);
    // Bass on beats 1 and 3.
    Tone(b, t0, beat * 1.5, Midi(degree(d) - 24), 0.16, 0.02, beat * 0.6, {1.0, 0.3}, true);
    Tone(b, t0 + beat * 2, beat * 1.2, Midi(degree(d + 4) - 24), 0.12, 0.02, beat * 0.5, {1.0, 0.3}, true);
    // Arpeggio in eighths, pattern chosen per piece.
    const int pattern[8] = {0, 2, 4, 7, 4, 2, 4, 2};
    for (int e = 0; e < 8; ++e)
      Tone(b, t0 + e * beat / 2, 0.01, Midi(degree(d + pattern[(e + static_cast<int>(t.seed)) % 8]) + 12), 0.09, 0.004,
           beat * 0.5, kBell, true);
    // Melody: a few notes per bar from the chord and scale, resting now and then; sections A A B A.
    const int section = (bar / 8) % 4;
    if (section == 1 || section == 3 || r.Unit() < 0.5) {
      double tt = 0;
      while (tt < 4) {
        const double len = (r.Unit() < 0.6) ? 1.0 : (r.Unit() < 0.5 ? 2.0 : 0.5);
        if (r.Unit() < 0.8) {
          const int step = d + (r.Int(5)) - 1 + (section == 2 ? 2 : 0);
          Tone(b, t0 + tt * beat, len * beat * 0.7, Midi(degree(step) + 12), 0.11, 0.01, beat * 0.7, {1.0, 0.15, 0.05}, true);
        }
        tt += len;
      }
    }
  }
  Reverb(b, 0.35, true);
  Normalise(b, 0.7);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen OUTDIR\n");
    return 2;
  }
  const std::string out = argv[1];
  struct Fx {
    const char* name;
    std::function<Buffer()> make;
  };
  const Fx effects[] = {{"intro", Intro},         {"Click", Click},           {"Click_Back", ClickBack},
                        {"Swipe", Swipe},         {"Unlock2", Unlock},        {"bland_1s", Blend},
                        {"block_click", BlockClick}, {"block_fail", BlockFail}, {"block_plus", BlockPlus},
                        {"block_correct", BlockCorrect}, {"block_hint", BlockHint}, {"clear_0", Clear}};
  bool ok = true;
  for (const Fx& fx : effects) ok = WriteWav(out + "/sfx_" + fx.name + ".wav", fx.make()) && ok;
  // Track names as the settings screen shows them come from the file names.
  const Track tracks[] = {
      {"Morning Canvas", 76, 60, {{0}, {4}, {5}, {3}, {0}, {3}, {4}, {4}}, 1, false},
      {"Quiet Harbour", 68, 57, {{0}, {5}, {2}, {6}, {0}, {3}, {6}, {4}}, 2, true},
      {"Paper Lanterns", 84, 62, {{0}, {3}, {5}, {4}, {1}, {4}, {0}, {4}}, 3, false},
      {"Starlit Pieces", 64, 55, {{0}, {5}, {3}, {4}, {0}, {2}, {3}, {4}}, 4, false},
  };
  for (const Track& t : tracks) ok = WriteWav(out + "/bgm_" + t.file + ".wav", Music(t)) && ok;
  return ok ? 0 : 1;
}
