/*
 * Decodes whole sound files into interleaved stereo float samples in memory, using SDL_mixer on a
 * dummy audio device. open() brings up the SDL audio subsystem, then the mixer, and hands out an
 * object whose destructor shuts them down in reverse order. decode() depends on that open device,
 * because SDL_mixer converts a loaded chunk to the device's format. Failures come back as nullptr
 * or false, with the reason in the error string.
 */
#include "eng/audio/SoundDecoder.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <vector>

#include "eng/assets/FileUtils.h"

namespace eng {

std::unique_ptr<SoundDecoder> SoundDecoder::open(std::string& error) {
    // Decoding plays nothing: the dummy driver keeps a real sound card out of it.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(kRate, AUDIO_F32SYS, 2, 1024) != 0) {
        error = std::string("cannot open SDL_mixer: ") + Mix_GetError();
        // No SoundDecoder exists yet, so no destructor will undo the steps that succeeded.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<SoundDecoder>(new SoundDecoder());
}

SoundDecoder::~SoundDecoder() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundDecoder::decode(const std::string& fullPath, Pcm& out, std::string& error) const {
    bool read = false;
    const std::vector<unsigned char> bytes = FileUtils::getInstance().getDataFromFile(fullPath, &read);
    if (!read) {
        error = "cannot read " + fullPath;
        return false;
    }
    if (bytes.empty()) {
        error = fullPath + " is empty";
        return false;
    }
    SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!file) {
        error = std::string("cannot decode ") + fullPath + ": " + SDL_GetError();
        return false;
    }
    // Closed here: SDL_mixer leaves it open when it knows no decoder for it.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
    SDL_RWclose(file);
    if (!chunk) {
        error = Mix_GetError();
        return false;
    }
    out.rate = kRate;
    // alen counts bytes: at 4 bytes a float, 32768 bytes become 8192 samples, or 4096 stereo
    // frames.
    out.samples.resize(chunk->alen / sizeof(float));
    std::memcpy(out.samples.data(), chunk->abuf, out.samples.size() * sizeof(float));
    Mix_FreeChunk(chunk);
    return true;
}

}  // namespace eng
