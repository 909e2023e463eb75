/*
 * Tests for the background music. The settings window's switch and tune list are driven by a modal
 * script against a player that only records its calls. The main window's PlayMusic is checked for
 * the messages it shows, and the real MIDI player is rendered into memory to measure its loudness.
 * MainWindowWithRecorder puts the recorder in as the main window's player and sets the global
 * FrmStart; runSteps then opens one settings window and plays its steps.
 */
#include "frm_config.h"
#include "frm_start.h"
#include "globals.h"
#include "midi_player.h"
#include "modal_script.h"
#include "on_off_switch.h"
#include "temp_bank.h"
#include "window_tests.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Stands in for the synth: records what it was asked to do ("play:file name", "stop").
class RecordingPlayer : public MusicPlayer {
  public:
    // Tests flip device and playable to reach the no-sound-card and unplayable paths of PlayMusic.
    bool soundDeviceFound() override { return device; }
    bool play(const QString& file) override {
        // Only the file name goes into the log, so expected logs read like "play:乐曲02.mid"
        // whatever folder the tune came from; the full path is kept in lastFile for the folder
        // check.
        log << QStringLiteral("play:") + QFileInfo(file).fileName();
        lastFile = file;
        return playable;
    }
    void stop() override { log << QStringLiteral("stop"); }
    void setVolumeLevel(int) override {}

    bool device = true;
    bool playable = true;
    QStringList log;
    QString lastFile;
};

// The main window with the recording player in place of the synth.
struct MainWindowWithRecorder {
    // start is declared before player and owns the recorder through MidiMediaPlayer, so player
    // stays valid exactly as long as start lives.
    TFrmStart start;
    RecordingPlayer* player;

    MainWindowWithRecorder() {
        auto recorder = std::make_unique<RecordingPlayer>();
        // The raw pointer is taken before the move; afterwards recorder is empty and only start
        // owns the player.
        player = recorder.get();
        start.MidiMediaPlayer = std::move(recorder);
        // Code under test reaches the main window through the global FrmStart, so it must point
        // here while the test runs.
        FrmStart = &start;
    }
    // Cleared so that nothing run later reaches a destroyed window through the global.
    ~MainWindowWithRecorder() { FrmStart = nullptr; }
};

// Plays the user's part in one settings window: "on", "off" (the switch) or "乐曲0N"
// (the tune list). Returns what the window showed when it opened, as "switch,tune".
QString runSteps(const QStringList& steps) {
    QString opened;
    ScopedModalScript script([&](ModalMoment& m) {
        // The script is called for every modal moment; anything that is not the settings window is
        // answered with 3 and left alone.
        auto* w = qobject_cast<TFrmConfig*>(m.window);
        if (w == nullptr)
            return 3;
        // Recorded before any step runs, so it shows the window's state on opening; a checked
        // switch and an empty tune selection give "on,".
        opened = QStringLiteral("%1,%2").arg(w->RxSwitch1->isChecked() ? "on" : "off",
                                             w->FlatComboBox1->currentText());
        for (const QString& step : steps) {
            if (step == QLatin1String("on") || step == QLatin1String("off")) {
                // A step that would leave the switch as it is stops the whole run, because
                // clicking would then toggle it the wrong way and the expected log would fail for
                // an unrelated reason.
                if (w->RxSwitch1->isChecked() == (step == QLatin1String("on")))
                    qFatal("the switch is %s already", qPrintable(step));
                QTest::mouseClick(w->RxSwitch1, Qt::LeftButton);
            } else {
                const int index = w->FlatComboBox1->findText(step);
                // setCurrentIndex alone does not emit activated, which Qt emits only for user
                // choices, so the signal is emitted by hand to reach the window's handler; an
                // unknown tune name gives index -1.
                w->FlatComboBox1->setCurrentIndex(index);
                emit w->FlatComboBox1->activated(index);
            }
        }
        return 0;
    });
    // Set before each opening so that every window opens in the same mode.
    ConfigMode = 0;
    OpenConfigWindow(nullptr);
    // Filled in by the script while OpenConfigWindow runs.
    return opened;
}

// Largest absolute sample value; an empty buffer gives 0, so a file that renders nothing also
// counts as silent.
float peak(const QVector<float>& samples) {
    float p = 0;
    for (float s : samples)
        p = std::max(p, std::abs(s));
    return p;
}

// Shipped tunes are in the sound folder of the directory named by LORVANE_BIN_DIR; for example,
// "乐曲06" becomes <dir>/sound/乐曲06.mid.
QString shippedTune(const QString& name) {
    return qEnvironmentVariable("LORVANE_BIN_DIR") + QStringLiteral("/sound/") + name +
           QStringLiteral(".mid");
}

}  // namespace

// Background music: what the switch and the tune list ask of the player, the messages of
// the main window's PlayMusic, and the synth itself.
class MusicTest : public QObject {
    Q_OBJECT

  private slots:
    // Each windows entry is one settings window with its steps separated by spaces; played is the
    // recorder's whole log across all windows, and musicOn is the global's value afterwards.
    void switchAndTunes_data() {
        QTest::addColumn<QStringList>("windows");  // the steps in each window, opened in turn
        QTest::addColumn<QStringList>("played");
        QTest::addColumn<bool>("musicOn");
        QTest::newRow("off and on without a tune plays the first")
            << QStringList{"off on"} << QStringList{"stop", "play:乐曲01.mid"} << true;
        QTest::newRow("a tune while on plays it")
            << QStringList{"乐曲03"} << QStringList{"play:乐曲03.mid"} << true;
        // Choosing a tune while the switch is off logs a second stop instead of playing.
        QTest::newRow("a tune while off stops the music")
            << QStringList{"off 乐曲03"} << QStringList{"stop", "stop"} << false;
        QTest::newRow("off and on again plays the chosen tune")
            << QStringList{"乐曲02 off on"}
            << QStringList{"play:乐曲02.mid", "stop", "play:乐曲02.mid"} << true;
        // Tune 05 chosen in the first window is not kept: switching off and on in the second
        // window plays tune 01 again.
        QTest::newRow("a new window forgets the tune")
            << QStringList{"乐曲05", "off on"}
            << QStringList{"play:乐曲05.mid", "stop", "play:乐曲01.mid"} << true;
        // The switch shows on again although the music was switched off.
        QTest::newRow("a new window shows the switch on")
            << QStringList{"off", "乐曲04"} << QStringList{"stop", "play:乐曲04.mid"} << false;
    }

    void switchAndTunes() {
        QFETCH(QStringList, windows);
        QFETCH(QStringList, played);
        QFETCH(bool, musicOn);
        TempBank bank;
        MainWindowWithRecorder main;
        // Every row starts with music on and no tune chosen, which is why each window is expected
        // to open as "on,".
        MusicOn = true;
        MusicFile.clear();
        for (const QString& steps : windows) {
            // Every window, later ones included, must open with the switch on and no tune shown.
            QCOMPARE(runSteps(steps.split(QLatin1Char(' '))), QStringLiteral("on,"));
        }
        QCOMPARE(main.player->log, played);
        QCOMPARE(MusicOn, musicOn);
        // The tunes are played from the program folder.
        const QStringList plays = played.filter(QStringLiteral("play:"));
        // Rows that only stop have nothing played, so lastFile is not checked for them; mid(5)
        // drops the five characters of "play:", so "play:乐曲03.mid" gives "乐曲03.mid".
        if (!plays.isEmpty())
            QCOMPARE(main.player->lastFile,
                     bank.folder() + QStringLiteral("sound/") + plays.last().mid(5));
    }

    void playMusicMessages_data() {
        QTest::addColumn<bool>("device");
        QTest::addColumn<bool>("playable");
        QTest::addColumn<bool>("play");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("message");
        // An empty message means PlayMusic shows no dialog; without a sound device the player is
        // never asked, whether to play or to stop.
        QTest::newRow("plays") << true << true << true << QStringList{"play:乐曲06.mid"} << "";
        QTest::newRow("stops") << true << true << false << QStringList{"stop"} << "";
        QTest::newRow("no sound card, play")
            << false << true << true << QStringList{} << "提示|没发现声卡！|1";
        QTest::newRow("no sound card, stop")
            << false << true << false << QStringList{} << "提示|没发现声卡！|1";
        QTest::newRow("unplayable") << true << false << true << QStringList{"play:乐曲06.mid"}
                                    << "提示|无法播放背景音乐！|1";
    }

    void playMusicMessages() {
        QFETCH(bool, device);
        QFETCH(bool, playable);
        QFETCH(bool, play);
        QFETCH(QStringList, asked);
        QFETCH(QString, message);
        MainWindowWithRecorder main;
        main.player->device = device;
        main.player->playable = playable;
        QStringList shown;
        ScopedModalScript script([&](ModalMoment& m) {
            // Each dialog is recorded as caption|text|icon and answered with 3.
            shown << m.caption + QLatin1Char('|') + m.text + QLatin1Char('|') +
                         QString::number(m.icon);
            return 3;
        });
        // Called directly on the main window with a shipped tune; play chooses between playing and
        // stopping.
        main.start.PlayMusic(shippedTune(QStringLiteral("乐曲06")), play);
        QCOMPARE(main.player->log, asked);
        QCOMPARE(shown, message.isEmpty() ? QStringList{} : QStringList{message});
    }

    // The synth as it plays, rendered into memory: no sound card needed. The volume
    // levels scale the sound linearly, from silence at level 1 to full at 16.
    void volumeLevelsScaleTheSound() {
        QVERIFY2(!MidiPlayer::findSoundFont().isEmpty(), "no General MIDI SoundFont installed");
        const QString tune = shippedTune(QStringLiteral("乐曲01"));
        const QVector<float> full = MidiPlayer::render(tune, 16, 3.0);
        // Three seconds must give 3 × 22050 × 2 = 132300 values.
        QCOMPARE(full.size(), 3 * 22050 * 2);
        const float loudest = peak(full);
        // Guards against a silent render, which would make the ratios below meaningless.
        QVERIFY2(loudest > 0.05, qPrintable(QString::number(loudest)));
        QVERIFY(peak(MidiPlayer::render(tune, 1, 3.0)) < 1e-6);
        for (int level : {2, 8, 12}) {
            const double share = peak(MidiPlayer::render(tune, level, 3.0)) / loudest;
            // Level n must reach (n − 1)/15 of full volume within 0.01: level 2 gives 0.067, level
            // 8 gives 0.467 and level 12 gives 0.733.
            QVERIFY2(std::abs(share - (level - 1) / 15.0) < 0.01,
                     qPrintable(QStringLiteral("level %1: %2").arg(level).arg(share)));
        }
    }

    void noShippedTuneClipsAtFullVolume() {
        for (const QString& tune : TFrmConfig::tuneNames()) {
            // Each tune is rendered for 45 seconds at level 16; its peak must stay below 1.0,
            // which is full scale, and above 0.05 so that it is audible.
            const float loudest = peak(MidiPlayer::render(shippedTune(tune), 16, 45.0));
            QVERIFY2(loudest > 0.05 && loudest < 1.0,
                     qPrintable(QStringLiteral("%1: %2").arg(tune).arg(loudest)));
        }
    }

    void unusableFilesPlayNothing() {
        QTemporaryDir dir;
        const QString text = dir.filePath(QStringLiteral("乐曲09.mid"));
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a MIDI file");
        f.close();
        // A file holding text instead of MIDI data and a path that does not exist must both give
        // an empty render and a refused play, each with a fresh player.
        for (const QString& file : {text, dir.filePath(QStringLiteral("missing.mid"))}) {
            QVERIFY(MidiPlayer::render(file, 16, 1.0).isEmpty());
            MidiPlayer player;
            QVERIFY(!player.play(file));
            QVERIFY(!player.isPlaying());
        }
    }
};

// Runs at static initialization and adds this class to the runners that the shared main executes.
static const bool registered = registerWindowTest<MusicTest>();

#include "tst_music.moc"
