// Sound output through OpenAL Soft. One source plays the cues, so that a newer cue stops the
// one sounding; a few more play bird chirps alongside them, each chirp to the end. The device
// opens at start-up (or at the first cue) and closes when the process exits, so that a
// file-writing output is complete. Without a device, or for a file that cannot be decoded, a
// cue is silence and nothing is printed: the game goes on the same.
#include "media/sound.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <dlfcn.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "media/sound_file.h"

namespace {
constexpr const char* kChirpFile = "bluejay2.au";
// Birds hop a few ticks apart and every hop chirps; chirps overlap as separate players would.
// With all of them busy the oldest makes way.
constexpr int kChirpVoices = 8;
// What one cue spends decoding its file: 2 ms, or what it takes to decode the first 65,536
// samples if that is longer. So a cue file of the usual kind (a second or two, like every one
// the game ships) sounds at its first cue however slow the machine, and a long one takes a
// few cues before it sounds.
constexpr std::chrono::microseconds kCueDecodeBudget{2000};
constexpr std::size_t kCueDecodeAtLeast = 65536;

// ALSA reports a missing sound card on stderr through its own handler; OpenAL Soft loads the
// library by its soname, so loading it first and setting a silent handler covers OpenAL's use.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void silenceAudioLibraries() {
  // OpenAL Soft logs its errors unless told otherwise; a user's own setting is kept.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetErrorHandler = int (*)(ErrorHandler);
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(quietAlsa);
    // The library stays loaded: OpenAL shares it, and the handler must outlive every call.
  }
}

class SoundOutput {
 public:
  SoundOutput() = default;
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;
  ~SoundOutput() { close(); }

  void playCue(const char* fileName) {
    if (!open()) return;
    const ALuint buffer = bufferFor(fileName);
    // A newer cue takes the place of the one sounding even when it cannot play itself.
    if (buffer == 0) {
      alSourceStop(sources[0]);
      return;
    }
    restart(sources[0], buffer);
  }

  void playChirp() {
    if (!open()) return;
    const ALuint buffer = bufferFor(kChirpFile);
    if (buffer == 0) return;
    restart(sources[1 + nextChirp], buffer);
    nextChirp = (nextChirp + 1) % kChirpVoices;
  }

  // Opens the device once; a failed attempt is not repeated.
  bool open() {
    if (tried) return context != nullptr;
    tried = true;
    silenceAudioLibraries();
    device = alcOpenDevice(nullptr);
    if (!device) return false;
    context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
      close();
      return false;
    }
    alGetError();
    alGenSources(kSources, sources.data());
    if (alGetError() != AL_NO_ERROR) {
      sources.fill(0);
      close();
      return false;
    }
    for (ALuint source : sources) {
      // Heard as if at the listener's ear, whatever the listener's position.
      alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
    return true;
  }

 private:
  // The buffer of a file, decoded over its first cues and kept; 0 when it cannot be played, or
  // not yet: a cue decodes only a little of its file (kCueDecodeBudget), so that a long file
  // costs the tick no more than that, and sounds from the cue at which its decoding completes.
  ALuint bufferFor(const char* fileName) {
    auto [entry, added] = buffers.try_emplace(fileName);
    Buffer& b = entry->second;
    if (added) {
      b.pending = std::make_unique<SoundDecoder>();
      if (!b.pending->open(fileName)) b.pending.reset();
    }
    if (!b.pending) return b.name;
    if (!b.pending->decodeFor(kCueDecodeBudget, kCueDecodeAtLeast)) return 0;
    DecodedSound sound;
    const bool decoded = b.pending->take(sound);
    b.pending.reset();
    if (!decoded) return 0;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(buffer, sound.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, sound.samples.data(),
                 static_cast<ALsizei>(sound.samples.size() * sizeof(int16_t)), sound.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    b.name = buffer;
    return buffer;
  }

  static void restart(ALuint source, ALuint buffer) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcePlay(source);
  }

  void close() {
    if (context) {
      for (ALuint source : sources)
        if (source != 0) {
          alSourceStop(source);
          alDeleteSources(1, &source);
        }
      for (auto& [fileName, b] : buffers)
        if (b.name != 0) alDeleteBuffers(1, &b.name);
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
    sources.fill(0);
    buffers.clear();
  }

  bool tried = false;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  static constexpr int kSources = 1 + kChirpVoices;
  std::array<ALuint, kSources> sources{};  // the cue's, then the chirps'
  int nextChirp = 0;
  struct Buffer {
    ALuint name = 0;                        // 0 for a file that cannot play (or not yet)
    std::unique_ptr<SoundDecoder> pending;  // while the file is still being decoded
  };
  std::unordered_map<std::string, Buffer> buffers;  // by file name
};

// Made at the first cue and destroyed by the normal exit path, Esc's exit included.
SoundOutput& output() {
  static SoundOutput instance;
  return instance;
}

std::function<void(const char*)>& listener() {
  static std::function<void(const char*)> current;
  return current;
}
}  // namespace

void setCueListener(std::function<void(const char*)> newListener) { listener() = std::move(newListener); }

void openSound() { output().open(); }

void playCue(const char* fileName) {
  if (listener()) listener()(fileName);
  output().playCue(fileName);
}

void playChirp() {
  if (listener()) listener()(kChirpFile);
  output().playChirp();
}
