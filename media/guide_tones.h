#pragma once
// The sound guide's tones as samples: each timbre a short shape of its own, so that the kinds
// of sound are told apart by ear as well as by pitch. No sound device in here.
#include <cstdint>
#include <vector>

#include "media/sound.h"

// A tone's mono samples at `sampleRate`, 16-bit, at most a quarter of a second.
std::vector<std::int16_t> guideToneSamples(const GuideTone& tone, int sampleRate);
