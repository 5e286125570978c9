#include "media/sound_file.h"

#include <dlfcn.h>
#include <mpg123.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "media/datafile.h"

namespace {
// The file as libsndfile sees it, through its virtual I/O: reads stop at once, as at the
// file's end, when the decoding is cancelled, so that no decoder can hold the thread on a
// long file or a long hole.
struct Source {
  int fd = -1;
  sf_count_t size = 0;
  sf_count_t position = 0;
  const std::atomic<bool>* cancel = nullptr;

  ~Source() {
    if (fd >= 0) close(fd);
  }
  bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

sf_count_t sourceLength(void* data) { return static_cast<Source*>(data)->size; }

sf_count_t sourceSeek(sf_count_t offset, int whence, void* data) {
  Source& s = *static_cast<Source*>(data);
  const sf_count_t base = whence == SEEK_CUR ? s.position : whence == SEEK_END ? s.size : 0;
  // As lseek: anywhere from the start on; reads past the end find nothing.
  if (offset < -base || offset > std::numeric_limits<sf_count_t>::max() - base) return -1;
  s.position = base + offset;
  return s.position;
}

sf_count_t sourceRead(void* destination, sf_count_t count, void* data) {
  Source& s = *static_cast<Source*>(data);
  if (s.cancelled() || count <= 0 || s.position >= s.size) return 0;
  const ssize_t got = pread(s.fd, destination, static_cast<size_t>(std::min(count, s.size - s.position)), s.position);
  if (got <= 0) return 0;
  s.position += got;
  return got;
}

sf_count_t sourceWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t sourceTell(void* data) { return static_cast<Source*>(data)->position; }

struct CloseSoundFile {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

// Small enough that a chunk takes well under a millisecond, whatever the encoding.
constexpr sf_count_t kChunkFrames = 4096;
}  // namespace

bool decodeSoundFile(const char* fileName, DecodedSound& out, const std::atomic<bool>* cancel) {
  out = DecodedSound{};
  Source source;
  source.cancel = cancel;
  source.fd = openDataFile(fileName);
  struct stat info {};
  if (source.fd < 0 || fstat(source.fd, &info) != 0) return false;
  if (static_cast<std::uintmax_t>(info.st_size) > kMaxSoundFileBytes) return false;
  source.size = info.st_size;

  SF_VIRTUAL_IO io{sourceLength, sourceSeek, sourceRead, sourceWrite, sourceTell};
  SF_INFO format{};
  const std::unique_ptr<SNDFILE, CloseSoundFile> file(sf_open_virtual(&io, SFM_READ, &format, &source));
  if (!file) return false;
  if (format.channels < 1 || format.channels > kMaxSoundChannels || format.samplerate < kMinSoundRate ||
      format.samplerate > kMaxSoundRate)
    return false;
  // For a name ending in .au without the format's header, libsndfile falls back to reading the
  // bytes as headerless 8 kHz mu-law, which turns any broken file into noise.
  if ((format.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RAW) return false;

  const int channels = format.channels;
  // The header's frame count is not trusted: reading goes on until the data ends or a cap.
  const sf_count_t maxFrames = std::min<sf_count_t>(static_cast<sf_count_t>(format.samplerate) * kMaxSoundSeconds,
                                                    static_cast<sf_count_t>(kMaxSoundSamples) / channels);
  DecodedSound sound;
  sound.sampleRate = format.samplerate;
  sound.channels = channels <= 2 ? channels : 1;
  std::vector<int16_t> chunk(static_cast<size_t>(kChunkFrames) * channels);
  sf_count_t framesRead = 0;
  while (framesRead < maxFrames) {
    const sf_count_t got = sf_readf_short(file.get(), chunk.data(), std::min(kChunkFrames, maxFrames - framesRead));
    if (got <= 0 || source.cancelled()) break;
    if (sound.channels == channels) {
      sound.samples.insert(sound.samples.end(), chunk.begin(), chunk.begin() + got * channels);
    } else {
      for (sf_count_t f = 0; f < got; ++f) {
        long sum = 0;
        for (int c = 0; c < channels; ++c) sum += chunk[static_cast<size_t>(f * channels + c)];
        sound.samples.push_back(static_cast<int16_t>(sum / channels));
      }
    }
    framesRead += got;
  }
  if (framesRead == 0 || source.cancelled()) return false;
  out = std::move(sound);
  return true;
}

// libsndfile decodes MP3 through libmpg123, which prints warnings about a damaged stream (a
// length that does not match its header, a lost frame) on standard error unless its handle is
// told to keep quiet, and libsndfile does not tell it. The game prints nothing for a sound file,
// so its own mpg123_new, which the dynamic linker binds libsndfile's call to, makes every
// handle quiet on the way.
extern "C" mpg123_handle* mpg123_new(const char* decoder, int* error) {
  using New = mpg123_handle* (*)(const char*, int*);
  using Param = int (*)(mpg123_handle*, enum mpg123_parms, long, double);
  static const auto realNew = reinterpret_cast<New>(dlsym(RTLD_NEXT, "mpg123_new"));
  static const auto setParam = reinterpret_cast<Param>(dlsym(RTLD_NEXT, "mpg123_param2"));
  if (!realNew) {
    if (error) *error = MPG123_ERR;
    return nullptr;
  }
  mpg123_handle* handle = realNew(decoder, error);
  if (handle && setParam) setParam(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  return handle;
}
