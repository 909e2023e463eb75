#include "answer_pad.h"
#include "app_cursor.h"
#include "data_module.h"
#include "database.h"
#include "frm_rule_lxxt.h"
#include "globals.h"
#include "modal_script.h"
#include "picture_button.h"
#include "temp_bank.h"
#include "window_tests.h"

#include <QLabel>
#include <QPushButton>

#include <memory>

namespace {

constexpr const char* kToday = "2026-12-11";
constexpr const char* kPoint = "010002000001";  // 点三, of entry 010002 in group 01

// The set the catalogue builds for one exam point.
QString examPointSet(const QString& ftid) {
    return QStringLiteral(
               "select a1,a2,a2_1,k3,k4,k5,k6,k7,k8,k9,k10,k11,k12,a10,a13,a14,e1,e2,e2_1,e3,"
               "e4,f1, csbs from tab_answ where '") +
           ftid + QStringLiteral("' in (k3,k4,k5,k6,k7,k8,k9,k10,k11,k12)");
}

// The fixture's 0101010002 holds the point in K3. Added after it, so the bank returns them
// in this order: a question of another book chapter holding it in K5 behind two points of
// entry 010001, and a voided question holding it in K3.
std::unique_ptr<TempBank> examPointBank() {
    auto bank = std::make_unique<TempBank>();
    bank->installPictures();
    bank->dm().setToday(QDate(2026, 12, 11));
    Database& db = bank->db();
    db.execute(
        "INSERT INTO tab_answ (A1,A2,A2_1,A10,A13,F1,E2,K3,K4,K5) VALUES "
        "('0201010009','B',4,'020101',61,0,NULL,'010001000001','010001000002',?),"
        "('0101010003','A',0,'010101',62,1,'zero',?,NULL,NULL)",
        {QString::fromLatin1(kPoint), QString::fromLatin1(kPoint)});
    for (const char* id : {"0201010009", "0101010003"})
        db.execute("INSERT INTO tab_exer (A1,A15) VALUES (?,?)",
                   {QString::fromLatin1(id), QByteArray("{\\rtf1 question}")});
    return bank;
}

QString value(Database& db, const QString& sql, const Params& p = {}) {
    return db.scalar(sql, p).toString();
}

QPushButton* button(QWidget* w, const char* name) {
    auto* b = w->findChild<QPushButton*>(QLatin1String(name));
    if (b == nullptr)
        qFatal("no button %s", name);
    return b;
}

}  // namespace

// Practice of one exam point: its set as the catalogue builds it (no xx, no ecount, the
// bank's order, voided questions included), answered and counted as chapter practice is,
// and the opener the catalogue's 练习 runs.
class ExamPointPracticeTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { ScreenMode = QStringLiteral("1024"); }

    void practisingTheSetOfAnExamPoint() {
        auto bank = examPointBank();
        Database& db = bank->db();
        PracticeSql = examPointSet(QString::fromLatin1(kPoint));
        TFrmRuleLxxt window;
        QVERIFY(window.LoadQuestionSet());
        const auto practise = [](TFrmLxxt& w) {
            auto* red = w.findChild<QLabel*>("lblRedNotice");
            QStringList order;
            for (int r = 1; r <= DM1->Cn1Query_tm.recordCount(); ++r)
                order << DM1->Cn1Query_tm.valueAt(r, QStringLiteral("a1")).toString();
            QCOMPARE(order, (QStringList{"0101010002", "0201010009", "0101010003"}));
            // 0101010002, multiple choice AC: answered right.
            QCOMPARE(w.CurrentRecNo, 1);
            QTest::keyClick(&w, Qt::Key_A);
            QTest::keyClick(&w, Qt::Key_C);
            w.NextQuestion();
            // 0201010009, single choice B: answered wrong.
            QCOMPARE(w.findChild<QLabel*>("lblBoldNotice")->text(), QString());
            QTest::keyClick(&w, Qt::Key_A);
            w.Commit();
            QCOMPARE(w.numberButtons()[1]->pressedName(), QStringLiteral("vorbdw_w"));
            w.NextQuestion();
            // The voided question is in the set, and says so.
            QCOMPARE(w.CurrentRecNo, 3);
            QCOMPARE(red->text(), QStringLiteral("本题已被您作废！"));
            QCOMPARE(button(&w, "btnVoid")->text(), QStringLiteral("取消作废"));
            button(&w, "btnVoid")->click();
            QCOMPARE(button(&w, "btnVoid")->text(), QStringLiteral("本题作废"));
        };
        QStringList messages;
        ScopedModalScript script([&](ModalMoment& m) {
            if (m.window == &window) {
                practise(window);
                return 0;
            }
            messages << m.text;
            return m.kind == ModalMoment::Kind::Window ? 0 : 3;
        });
        showModal(window);
        QVERIFY(messages.isEmpty());  // nothing asked for xx or ecount

        // The questions' own rows.
        QCOMPARE(value(db,
                       "SELECT E2 || '/' || E3 || '/' || E4 || '/' || E1 FROM tab_answ "
                       "WHERE A1='0101010002'"),
                 QStringLiteral("AC/1/0/") + kToday);
        QCOMPARE(value(db,
                       "SELECT E2 || '/' || E3 || '/' || E4 FROM tab_answ WHERE "
                       "A1='0201010009'"),
                 QStringLiteral("A/1/-3"));
        QCOMPARE(value(db, "SELECT F1 FROM tab_answ WHERE A1='0101010003'"), QStringLiteral("0"));
        // The day: two answers, one wrong.
        QCOMPARE(value(db, "SELECT A2 || '/' || A3 FROM tab_rz WHERE A1=?", {kToday}),
                 QStringLiteral("2/1"));
        // The chapters of each question, in both books.
        QCOMPARE(value(db,
                       "SELECT group_concat(C1 || ':' || D1 || '/' || D2, ' ') FROM tab_kmmc "
                       "WHERE D1 > 0"),
                 QStringLiteral("0:2/1 01:1/0 0101:1/0 010101:1/0 02:1/1 0201:1/1 020101:1/1"));
        // Every exam point of each question, not only the one practised, with its entries.
        QCOMPARE(value(db,
                       "SELECT group_concat(ftid || ':' || q1 || '/' || q2 || '/' || q4, ' ') "
                       "FROM tab_rule WHERE q2 > 0"),
                 QStringLiteral("010001000001:1/1/1 010001000002:1/1/1 010002000001:2/2/1"));
        QCOMPARE(value(db, "SELECT group_concat(id || ':' || q2, ' ') FROM tab_fgmc WHERE q2 > 0"),
                 QStringLiteral("01:2 010001:1 010002:2"));
    }

    // The catalogue's 练习: the window in its reference while it runs, the catalogue
    // hidden, the exam point named on the notice board and an empty caption; an exam point
    // without questions opens nothing.
    void theOpenerTheCatalogueRuns() {
        auto bank = examPointBank();
        FormWindow catalogue;
        catalogue.show();
        QStringList seen;
        bool settingsAsked = false;
        PracticeHooks hooks;
        hooks.settings = [&](QWidget* owner) { settingsAsked = owner == FrmRuleLxxt; };
        const auto practise = [&](TFrmRuleLxxt* w) {
            QCOMPARE(FrmRuleLxxt, w);
            QVERIFY(catalogue.isHidden());
            QCOMPARE(w->findChild<QLabel*>("epLabel2")->text(), QStringLiteral("点三"));
            QCOMPARE(w->windowTitle(), QString());
            QVERIFY(!HourglassShown());
            button(w, "btnConfig")->click();
        };
        ScopedModalScript script([&](ModalMoment& m) {
            auto* w = qobject_cast<TFrmRuleLxxt*>(m.window);
            seen << (w != nullptr ? QStringLiteral("practice") : m.text);
            if (w != nullptr)
                practise(w);
            return 0;
        });

        PracticeSql = examPointSet(QStringLiteral("010002000009"));
        SetHourglassCursor();
        QVERIFY(!PractiseExamPoint(&catalogue, QStringLiteral("点九"), hooks));
        SetNormalCursor();
        QVERIFY(seen.isEmpty());
        QVERIFY(catalogue.isVisible());
        QCOMPARE(FrmRuleLxxt, nullptr);

        PracticeSql = examPointSet(QString::fromLatin1(kPoint));
        SetHourglassCursor();
        QVERIFY(PractiseExamPoint(&catalogue, QStringLiteral("点三"), hooks));
        QCOMPARE(seen, QStringList{"practice"});
        QVERIFY(settingsAsked);
        QCOMPARE(FrmRuleLxxt, nullptr);
        QVERIFY(!DM1->Cn1Query_tm.isOpen());
    }
};

static const bool registered = registerWindowTest<ExamPointPracticeTest>();

#include "tst_exam_point_practice.moc"
