/*
 * Checks for an audio output before anything else, stopping included, so without one even a stop
 * only shows the notice; then stops or plays, with a notice when playing fails.
 */
#include "music_player.h"

#include "frm_dlg.h"

void playBackgroundMusic(MusicPlayer& player, const QString& file, bool play) {
    if (!player.soundDeviceFound()) {
        ShowDialog(QStringLiteral("提示"), QStringLiteral("没发现声卡！"), 1, 1,
                   QStringLiteral("NO"));
        return;
    }
    if (!play) {
        player.stop();
        return;
    }
    if (!player.play(file))
        ShowDialog(QStringLiteral("提示"), QStringLiteral("无法播放背景音乐！"), 1, 1,
                   QStringLiteral("NO"));
}
