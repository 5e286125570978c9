#include "media/sound_file.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>

#include "media/datafile.h"

namespace {
struct CloseSoundFile {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

// The file's descriptor, which libsndfile is told to leave open: it outlives the decoder's use.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Small enough that a chunk takes well under a millisecond, whatever the encoding.
constexpr sf_count_t kChunkFrames = 4096;
}  // namespace

struct SoundDecoder::State {
  explicit State(int fd) : descriptor(fd) {}
  Descriptor descriptor;  // declared first, so that it closes after the file
  std::unique_ptr<SNDFILE, CloseSoundFile> file;
  int channels = 0;
  sf_count_t maxFrames = 0;
  sf_count_t framesRead = 0;
  bool complete = false;
  std::vector<int16_t> chunk;
  DecodedSound sound;
};

SoundDecoder::SoundDecoder() = default;
SoundDecoder::~SoundDecoder() = default;

bool SoundDecoder::open(const char* fileName) {
  state_.reset();
  auto state = std::make_unique<State>(openDataFile(fileName));
  if (state->descriptor.get() < 0) return false;
  SF_INFO info{};
  state->file.reset(sf_open_fd(state->descriptor.get(), SFM_READ, &info, SF_FALSE));
  if (!state->file) return false;
  if (info.channels < 1 || info.channels > kMaxSoundChannels || info.samplerate < kMinSoundRate ||
      info.samplerate > kMaxSoundRate)
    return false;
  // For a name ending in .au without the format's header, libsndfile falls back to reading the
  // bytes as headerless 8 kHz mu-law, which turns any broken file into noise.
  if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RAW) return false;

  state->channels = info.channels;
  // The header's frame count is not trusted: reading goes on until the data ends or a cap.
  state->maxFrames = std::min<sf_count_t>(static_cast<sf_count_t>(info.samplerate) * kMaxSoundSeconds,
                                          static_cast<sf_count_t>(kMaxSoundSamples) / info.channels);
  state->chunk.resize(static_cast<size_t>(kChunkFrames) * info.channels);
  state->sound.sampleRate = info.samplerate;
  state->sound.channels = info.channels <= 2 ? info.channels : 1;
  state_ = std::move(state);
  return true;
}

bool SoundDecoder::decodeFor(std::chrono::microseconds budget, std::size_t atLeast) {
  if (!state_) return true;
  State& s = *state_;
  const auto deadline = std::chrono::steady_clock::now() + budget;
  std::size_t decoded = 0;
  while (!s.complete) {
    const sf_count_t got = sf_readf_short(s.file.get(), s.chunk.data(), std::min(kChunkFrames, s.maxFrames - s.framesRead));
    if (got <= 0) {
      s.complete = true;
      break;
    }
    if (s.sound.channels == s.channels) {
      s.sound.samples.insert(s.sound.samples.end(), s.chunk.begin(), s.chunk.begin() + got * s.channels);
    } else {
      for (sf_count_t f = 0; f < got; ++f) {
        long sum = 0;
        for (int c = 0; c < s.channels; ++c) sum += s.chunk[static_cast<size_t>(f * s.channels + c)];
        s.sound.samples.push_back(static_cast<int16_t>(sum / s.channels));
      }
    }
    s.framesRead += got;
    decoded += static_cast<std::size_t>(got) * s.channels;
    if (s.framesRead >= s.maxFrames) s.complete = true;
    if (decoded >= atLeast && std::chrono::steady_clock::now() >= deadline) break;
  }
  if (s.complete) s.file.reset();
  return s.complete;
}

bool SoundDecoder::take(DecodedSound& out) {
  out = DecodedSound{};
  if (!state_ || !state_->complete || state_->framesRead == 0) return false;
  out = std::move(state_->sound);
  state_.reset();
  return true;
}

bool decodeSoundFile(const char* fileName, DecodedSound& out) {
  SoundDecoder decoder;
  out = DecodedSound{};
  if (!decoder.open(fileName)) return false;
  while (!decoder.decodeFor(std::chrono::seconds(1))) {
  }
  return decoder.take(out);
}
