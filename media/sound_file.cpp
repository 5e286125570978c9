#include "media/sound_file.h"

#include <sndfile.h>

#include <algorithm>
#include <memory>

namespace {
struct CloseSoundFile {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

constexpr int kMaxSampleRate = 384000;
constexpr sf_count_t kChunkFrames = 4096;
}  // namespace

bool decodeSoundFile(const char* fileName, DecodedSound& out) {
  out = DecodedSound{};
  SF_INFO info{};
  std::unique_ptr<SNDFILE, CloseSoundFile> file(sf_open(fileName, SFM_READ, &info));
  if (!file || info.channels < 1 || info.samplerate < 1 || info.samplerate > kMaxSampleRate) return false;
  // For a name ending in .au without the format's header, libsndfile falls back to reading the
  // bytes as headerless 8 kHz mu-law, which turns any broken file into noise.
  if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RAW) return false;

  // The header's frame count is not trusted: read in chunks up to the cap until the data ends.
  const sf_count_t maxFrames = static_cast<sf_count_t>(info.samplerate) * kMaxSoundSeconds;
  const int channels = info.channels;
  const int kept = channels <= 2 ? channels : 1;
  std::vector<int16_t> chunk(static_cast<size_t>(kChunkFrames) * channels);
  sf_count_t total = 0;
  while (total < maxFrames) {
    const sf_count_t got = sf_readf_short(file.get(), chunk.data(), std::min(kChunkFrames, maxFrames - total));
    if (got <= 0) break;
    if (kept == channels) {
      out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + got * channels);
    } else {
      for (sf_count_t f = 0; f < got; ++f) {
        long sum = 0;
        for (int c = 0; c < channels; ++c) sum += chunk[static_cast<size_t>(f * channels + c)];
        out.samples.push_back(static_cast<int16_t>(sum / channels));
      }
    }
    total += got;
  }
  if (total == 0) {
    out = DecodedSound{};
    return false;
  }
  out.sampleRate = info.samplerate;
  out.channels = kept;
  return true;
}
