// Sound output through OpenAL Soft. One source plays the cues, so that a newer cue stops the
// one sounding; a few more play bird chirps alongside them, each chirp to the end. The device
// opens at start-up (or at the first cue) and closes when the process exits, so that a
// file-writing output is complete. Sound files are decoded by a CueDecoder on a thread of its
// own; the game's thread only turns what it has decoded into OpenAL buffers. Without a device,
// or for a file that cannot be decoded, a cue is silence and nothing is printed: the game goes
// on the same.
#include "media/sound.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <dlfcn.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <utility>

#include "media/cue_decoder.h"
#include "media/guide_tones.h"
#include "media/sound_loopback.h"

namespace {
// Birds hop a few ticks apart and every hop chirps; chirps overlap as separate players would.
// With all of them busy the oldest makes way.
constexpr int kChirpVoices = 8;
// The sound guide's tones overlap a little (an otto's pulse each), each voice with a buffer of
// its own that it fills again when it is next used.
constexpr int kGuideVoices = 6;
constexpr int kGuideSampleRate = 22050;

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

  void playGuideTone(const GuideTone& tone) {
    if (!open()) return;
    const int voice = nextGuideVoice;
    nextGuideVoice = (nextGuideVoice + 1) % kGuideVoices;
    const ALuint source = sources[1 + kChirpVoices + voice];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    if (guideBuffers[voice] == 0) alGenBuffers(1, &guideBuffers[voice]);
    const std::vector<int16_t> samples = guideToneSamples(tone, kGuideSampleRate);
    alBufferData(guideBuffers[voice], AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(int16_t)), kGuideSampleRate);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(guideBuffers[voice]));
    // Heard from its bearing at a fixed distance: the tone's gain already says how far it is.
    // The listener looks along -z with +x to the right.
    const float radians = tone.bearing * 3.14159265f / 180.0f;
    alSource3f(source, AL_POSITION, -std::sin(radians), 0.0f, -std::cos(radians));
    alSourcePlay(source);
  }

  // Starts decoding a file that has not been asked for yet.
  void load(const char* fileName) {
    if (open()) bufferFor(fileName);
  }

  // Opens the real device once; a failed attempt is not repeated.
  bool open() {
    if (tried) return context != nullptr;
    tried = true;
    silenceAudioLibraries();
    return setUp(alcOpenDevice(nullptr), nullptr);
  }

  bool openLoopback(int sampleRate) {
    close();
    tried = true;
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    const auto openDevice =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openDevice || !render) return false;
    const ALCint attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate, 0};
    return setUp(openDevice(nullptr), attributes);
  }

  std::vector<float> renderLoopback(int frames) {
    std::vector<float> mono;
    if (!context || !render || frames <= 0) return mono;
    std::vector<float> stereo(2 * static_cast<size_t>(frames));
    render(device, stereo.data(), frames);
    mono.reserve(static_cast<size_t>(frames));
    for (int f = 0; f < frames; ++f) mono.push_back((stereo[2 * f] + stereo[2 * f + 1]) / 2);
    return mono;
  }

  // Closes the device and lets the next cue open the real one again.
  void reset() {
    close();
    tried = false;
  }

  CueDecoder decoder;

 private:
  void close() {
    if (context) {
      for (ALuint source : sources)
        if (source != 0) {
          alSourceStop(source);
          alDeleteSources(1, &source);
        }
      for (auto& [fileName, buffer] : buffers)
        if (buffer != 0) alDeleteBuffers(1, &buffer);
      for (ALuint buffer : guideBuffers)
        if (buffer != 0) alDeleteBuffers(1, &buffer);
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
    render = nullptr;
    sources.fill(0);
    guideBuffers.fill(0);
    buffers.clear();
  }

  bool setUp(ALCdevice* opened, const ALCint* attributes) {
    device = opened;
    if (!device) return false;
    context = alcCreateContext(device, attributes);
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

  // The buffer of a file; 0 when it cannot be played, or not yet: a file met for the first
  // time goes to the decoder, and its cues are silent until the decoder is done with it.
  ALuint bufferFor(const char* fileName) {
    takeDecoded();
    auto [entry, added] = buffers.try_emplace(fileName);
    if (added) decoder.request(fileName);
    return entry->second;
  }

  // Makes OpenAL buffers of what the decoder has finished: a copy of at most 5.5 MiB a file,
  // once per file.
  void takeDecoded() {
    for (DecodedCue& cue : decoder.takeDecoded()) {
      auto entry = buffers.find(cue.fileName);
      if (entry == buffers.end() || entry->second != 0 || !cue.ok) continue;
      alGetError();
      ALuint buffer = 0;
      alGenBuffers(1, &buffer);
      if (alGetError() != AL_NO_ERROR) continue;
      const DecodedSound& sound = cue.sound;
      alBufferData(buffer, sound.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, sound.samples.data(),
                   static_cast<ALsizei>(sound.samples.size() * sizeof(int16_t)), sound.sampleRate);
      if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        continue;
      }
      entry->second = buffer;
    }
  }

  static void restart(ALuint source, ALuint buffer) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcePlay(source);
  }

  bool tried = false;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT render = nullptr;  // the loopback device's
  static constexpr int kSources = 1 + kChirpVoices + kGuideVoices;
  std::array<ALuint, kSources> sources{};  // the cue's, the chirps', then the guide's
  int nextChirp = 0;
  std::array<ALuint, kGuideVoices> guideBuffers{};
  int nextGuideVoice = 0;
  // The buffer of each file by its name, from its first cue on; 0 while the file is being
  // decoded, and for a file that cannot play.
  std::unordered_map<std::string, ALuint> buffers;
};

// Made at the first call and destroyed by the normal exit path, Esc's exit included: the
// device closes, and the decoding thread is cancelled without waiting for its file.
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

void openSound(std::initializer_list<const char*> cueFiles) {
  for (const char* fileName : cueFiles) output().load(fileName);
  output().open();
}

void playCue(const char* fileName) {
  if (soundsHeld()) return;
  if (listener()) listener()(fileName);
  output().playCue(fileName);
}

void playChirp() {
  if (soundsHeld()) return;
  if (listener()) listener()(kChirpFile);
  output().playChirp();
}

void playGuideTone(const GuideTone& tone) { output().playGuideTone(tone); }

bool openLoopbackSound(int sampleRate) { return output().openLoopback(sampleRate); }

std::vector<float> renderSound(int frames) { return output().renderLoopback(frames); }

void closeSound() { output().reset(); }

bool waitForCueFiles(std::chrono::milliseconds limit) { return output().decoder.waitUntilIdle(limit); }

void holdCueDecoding(bool held) { output().decoder.hold(held); }
