#pragma once

#include <QString>

// What plays the background music: one MIDI file at a time, once from its start. The
// program's player is MidiPlayer (FluidSynth); tests put a recording fake in its place.
class MusicPlayer {
  public:
    virtual ~MusicPlayer() = default;

    // Whether an audio output can be opened now.
    virtual bool soundDeviceFound() = 0;
    // Stops whatever plays, then plays `file` once from its start. False when the file is
    // missing or no MIDI file, no SoundFont is found or the output cannot be opened; nothing
    // plays then.
    virtual bool play(const QString& file) = 0;
    virtual void stop() = 0;
    // Level 1 is silent, 16 full; other values are clamped.
    virtual void setVolumeLevel(int level) = 0;
};

// The main window's music command: plays `file` (play true) or stops the music (play
// false). Without an audio output it says "没发现声卡！" and does nothing; a file that
// cannot be played gives "无法播放背景音乐！".
void playBackgroundMusic(MusicPlayer& player, const QString& file, bool play);
