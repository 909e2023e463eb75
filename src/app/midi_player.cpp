/*
 * Plays and renders MIDI files through FluidSynth. MidiPlayer keeps one FluidSynthParts, built on
 * first need and kept afterwards. Each play stops the previous tune, reads and checks the file,
 * loads a SoundFont once and prepares a player, and only then opens an audio output; stop closes
 * the output and the player again while the synth stays. render builds separate parts of its own
 * at a chosen sample rate and pulls samples straight from the synth with no output. Library
 * logging is silenced before any synth is made.
 */
#include "midi_player.h"

#include "start_checks.h"

#include <QFile>
#include <QStringList>
#include <QtGlobal>

#include <fluidsynth.h>

#ifdef LORVANE_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <algorithm>

namespace {

// Each deleter hands its object to the FluidSynth function that frees it, so the unique_ptr
// members release the parts without manual cleanup.
struct SettingsDeleter {
    void operator()(fluid_settings_t* p) const { delete_fluid_settings(p); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t* p) const { delete_fluid_synth(p); }
};
struct DriverDeleter {
    void operator()(fluid_audio_driver_t* p) const { delete_fluid_audio_driver(p); }
};
struct PlayerDeleter {
    void operator()(fluid_player_t* p) const {
        fluid_player_stop(p);
        delete_fluid_player(p);
    }
};
using DriverPtr = std::unique_ptr<fluid_audio_driver_t, DriverDeleter>;

// The audio outputs tried in turn; the first that opens plays.
const char* const kOutputs[] = {
#if defined(Q_OS_WIN)
    "wasapi",
    "dsound",
#elif defined(Q_OS_MACOS)
    "coreaudio",
#else
    "pulseaudio",
    "alsa",
#endif
};

const char* const kSoundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",   "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/soundfonts/default.sf2",    "/usr/share/soundfonts/FluidR3_GM.sf2",
    "/usr/share/soundfonts/FluidR3_GM.sf3",
};

#ifdef LORVANE_HAVE_ALSA
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// A machine without sound makes FluidSynth and ALSA complain on stderr at every attempt;
// the program reports that case itself ("没发现声卡！").
void quietLibraries() {
    static const bool quiet = [] {
        // The function-local static runs this once however many synths are made; each level gets
        // no log function, so FluidSynth prints nothing at it.
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
#ifdef LORVANE_HAVE_ALSA
        snd_lib_error_set_handler(&ignoreAlsaError);
#endif
        return true;
    }();
    Q_UNUSED(quiet);
}

// The whole file, or nothing when it cannot be read or is no standard MIDI file.
QByteArray readMidiFile(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    // A standard MIDI file starts with the chunk tag MThd; anything else, an empty read included,
    // gives an empty array, which callers treat as failure.
    return bytes.startsWith("MThd") ? bytes : QByteArray();
}

}  // namespace

// Destroyed in reverse order: the output first, so that nothing renders any more when
// the player goes; then the player, the synth and its settings.
struct FluidSynthParts {
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings;
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth;
    bool soundFontLoaded = false;
    std::unique_ptr<fluid_player_t, PlayerDeleter> player;
    DriverPtr driver;

    // A synth whose players follow the rendered samples, so that playing and rendering
    // into memory keep the same time. `sampleRate` 0 keeps FluidSynth's.
    static std::unique_ptr<FluidSynthParts> create(int sampleRate, double gain) {
        quietLibraries();
        auto parts = std::make_unique<FluidSynthParts>();
        parts->settings.reset(new_fluid_settings());
        // Any failure returns null, and the parts built so far are freed by their deleters.
        if (!parts->settings)
            return nullptr;
        fluid_settings_setstr(parts->settings.get(), "player.timing-source", "sample");
        if (sampleRate > 0)
            fluid_settings_setnum(parts->settings.get(), "synth.sample-rate", sampleRate);
        parts->synth.reset(new_fluid_synth(parts->settings.get()));
        if (!parts->synth)
            return nullptr;
        fluid_synth_set_gain(parts->synth.get(), static_cast<float>(gain));
        return parts;
    }

    bool loadSoundFont() {
        if (!soundFontLoaded) {
            const QString path = MidiPlayer::findSoundFont();
            // Set only after a load succeeds; a missing SoundFont or a failed load leaves it
            // false, so the next call searches and tries again.
            soundFontLoaded = !path.isEmpty() &&
                              fluid_synth_sfload(synth.get(), QFile::encodeName(path).constData(),
                                                 1) != FLUID_FAILED;
        }
        return soundFontLoaded;
    }

    // A player of `midi`, not started yet.
    bool preparePlayer(const QByteArray& midi) {
        player.reset(new_fluid_player(synth.get()));
        return player && fluid_player_add_mem(player.get(), midi.constData(),
                                              static_cast<size_t>(midi.size())) == FLUID_OK;
    }

    DriverPtr openOutput() const {
        for (const char* output : kOutputs) {
            // A driver name the settings refuse is skipped; the last name tried stays in the
            // settings.
            if (fluid_settings_setstr(settings.get(), "audio.driver", output) != FLUID_OK)
                continue;
            DriverPtr driver(new_fluid_audio_driver(settings.get(), synth.get()));
            if (driver)
                return driver;
        }
        return nullptr;
    }
};

MidiPlayer::MidiPlayer() = default;

MidiPlayer::~MidiPlayer() = default;

double MidiPlayer::gainForLevel(int level) {
    // Level 1 gives 0 and level 16 gives 1.0; level 12, the default, gives 11/15, about 0.73.
    return (ClampVolumeLevel(level) - 1) / 15.0;
}

QString MidiPlayer::findSoundFont() {
    QStringList candidates;
    // A temporary settings object, read only for FluidSynth's default SoundFont path, which goes
    // first in the list; the copied string is freed with fluid_free.
    if (fluid_settings_t* settings = new_fluid_settings()) {
        char* fallback = nullptr;
        if (fluid_settings_dupstr(settings, "synth.default-soundfont", &fallback) == FLUID_OK &&
            fallback != nullptr) {
            candidates << QFile::decodeName(fallback);
            fluid_free(fallback);
        }
        delete_fluid_settings(settings);
    }
    // Then the fixed places, in their order; the first path that exists wins.
    for (const char* path : kSoundFonts)
        candidates << QString::fromLatin1(path);
    for (const QString& path : candidates) {
        if (QFile::exists(path))
            return path;
    }
    return {};
}

void MidiPlayer::setVolumeLevel(int level) {
    level_ = ClampVolumeLevel(level);
    // The clamped level is kept even while there is no synth, and ensureSynth later builds the
    // synth with its gain.
    if (parts_)
        fluid_synth_set_gain(parts_->synth.get(), static_cast<float>(gainForLevel(level_)));
}

bool MidiPlayer::ensureSynth() {
    // Sample rate 0 keeps FluidSynth's own; a failed create leaves parts_ null, so the next call
    // tries again.
    if (!parts_)
        parts_ = FluidSynthParts::create(0, gainForLevel(level_));
    return parts_ != nullptr;
}

bool MidiPlayer::soundDeviceFound() {
    // A driver still held from play already shows that an output opens.
    if (parts_ && parts_->driver)
        return true;
    // Open an output and close it again: it stays open only while a tune plays.
    return ensureSynth() && parts_->openOutput() != nullptr;
}

bool MidiPlayer::play(const QString& file) {
    stop();
    const QByteArray midi = readMidiFile(file);
    if (midi.isEmpty() || !ensureSynth() || !parts_->loadSoundFont() ||
        !parts_->preparePlayer(midi)) {
        stop();
        return false;
    }
    // The output opens only once the player is ready, so an unusable file never opens the device.
    parts_->driver = parts_->openOutput();
    if (!parts_->driver || fluid_player_play(parts_->player.get()) != FLUID_OK) {
        stop();
        return false;
    }
    return true;
}

void MidiPlayer::stop() {
    if (!parts_)
        return;
    if (parts_->player)
        fluid_player_stop(parts_->player.get());
    // The driver goes before the player, so nothing renders from a player being freed.
    parts_->driver.reset();
    parts_->player.reset();
    // Channel -1 addresses every channel, so notes of the stopped tune do not sound when the next
    // output opens.
    fluid_synth_all_sounds_off(parts_->synth.get(), -1);
}

bool MidiPlayer::isPlaying() const {
    return parts_ && parts_->player && parts_->driver &&
           fluid_player_get_status(parts_->player.get()) == FLUID_PLAYER_PLAYING;
}

QVector<float> MidiPlayer::render(const QString& file, int level, double seconds, int sampleRate) {
    const QByteArray midi = readMidiFile(file);
    // Checked before any synth is built; a zero or negative rate or length gives an empty result.
    if (midi.isEmpty() || sampleRate <= 0 || seconds <= 0)
        return {};
    const auto parts = FluidSynthParts::create(sampleRate, gainForLevel(level));
    if (!parts || !parts->loadSoundFont() || !parts->preparePlayer(midi) ||
        fluid_player_play(parts->player.get()) != FLUID_OK)
        return {};
    // For example 2 seconds at 22050 Hz give 44100 frames, so 88200 floats with left and right
    // alternating.
    const int frames = static_cast<int>(seconds * sampleRate);
    QVector<float> samples(frames * 2);
    constexpr int kBlock = 512;
    // Rendered in blocks of 512 frames; with 44100 frames the last block holds 68. Left samples go
    // to even offsets and right ones to odd offsets, each with stride 2.
    for (int done = 0; done < frames; done += kBlock) {
        const int n = std::min(kBlock, frames - done);
        fluid_synth_write_float(parts->synth.get(), n, samples.data(), done * 2, 2, samples.data(),
                                done * 2 + 1, 2);
    }
    return samples;
}
