#pragma once

#include "music_player.h"

#include <QVector>

#include <memory>

struct FluidSynthParts;

// The background music through FluidSynth with a General MIDI SoundFont found at run
// time. The synth lives from its first use to the end; an audio output (PulseAudio, else
// ALSA) is open only while a tune plays. What FluidSynth and the audio libraries would
// print about a missing output stays out of the terminal.
class MidiPlayer : public MusicPlayer {
  public:
    MidiPlayer();
    ~MidiPlayer() override;
    MidiPlayer(const MidiPlayer&) = delete;
    MidiPlayer& operator=(const MidiPlayer&) = delete;

    bool soundDeviceFound() override;
    bool play(const QString& file) override;
    void stop() override;
    void setVolumeLevel(int level) override;

    int volumeLevel() const { return level_; }
    bool isPlaying() const;

    // The synth's gain for a volume level: 0 at level 1, rising linearly to 1.0 at 16.
    static double gainForLevel(int level);
    // The General MIDI SoundFont the synth loads: the first that exists of FluidSynth's
    // default and the places distributions install one; empty when there is none.
    static QString findSoundFont();
    // `seconds` of `file` at volume `level`, rendered into memory as this player's synth
    // would play it but without an audio output: interleaved stereo samples, 1.0 being full
    // scale. Empty when the file or the SoundFont cannot be used.
    static QVector<float> render(const QString& file, int level, double seconds,
                                 int sampleRate = 22050);

  private:
    bool ensureSynth();

    std::unique_ptr<FluidSynthParts> parts_;
    int level_ = 12;
};
