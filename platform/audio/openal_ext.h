#pragma once

// OpenAL Soft's extensions header where there is one. Emscripten's OpenAL (over Web Audio) has
// none and offers no loopback device; the few names the loopback path uses are declared so it
// compiles, and it is never taken because the extension is reported missing.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#else
#include <AL/al.h>
#include <AL/alc.h>

#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_STEREO_SOFT 0x1501
#define ALC_FLOAT_SOFT 0x1406
typedef ALCdevice* (*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
#endif
