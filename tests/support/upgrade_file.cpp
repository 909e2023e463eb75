/*
 * Writes an upgrade file into a new SQLite database. The tables are created without keys or
 * defaults, and rows are inserted out of key order with their counter columns left NULL. The
 * UpgradeTwist argument removes or changes one part of the file so tests can reach each failure
 * path. kUpgradeRtf is built once and bound as the large rich text of one question.
 */
#include "upgrade_file.h"

#include "database.h"

// The paragraph is appended until the text reaches 100 × 1024 = 102400 bytes, so the result ends
// slightly larger, plus the closing brace.
const QByteArray kUpgradeRtf = [] {
    QByteArray rtf("{\\rtf1\\ansi ");
    while (rtf.size() < 100 * 1024)
        rtf += "\\'b5\\'da\\'d2\\'bb\\'d5\\'c2 question text of some length\\par ";
    return rtf + "}";
}();

void writeUpgradeFile(const QString& path, UpgradeTwist twist, const QString& upgradeMark) {
    Database db;
    db.open(path, {}, Database::OpenMode::CreateIfMissing);
    // ExtraColumn only adds the column zz to tab_exer.
    const bool extra = twist == UpgradeTwist::ExtraColumn;
    db.executeScript(QStringLiteral(
        "CREATE TABLE tab_kmmc (C1 TEXT, C1_1 TEXT, C2 TEXT, C3 INTEGER, C4 INTEGER, D1 INTEGER,"
        " D2 INTEGER, C6 TEXT, C7 TEXT, bh TEXT, jx BLOB);"
        "CREATE TABLE tab_answ (A1 TEXT, A2 TEXT, A2_1 INTEGER, K3 TEXT, A10 TEXT, A13 INTEGER,"
        " E3 INTEGER, E4 INTEGER, F1 INTEGER, xx INTEGER);"
        "CREATE TABLE tab_fgmc (id TEXT, n TEXT, bh TEXT, q INTEGER, q1 INTEGER, q2 INTEGER,"
        " q4 INTEGER);"));
    db.executeScript(
        extra ? QStringLiteral("CREATE TABLE tab_exer (A1 TEXT, A15 BLOB, jx BLOB, zz TEXT);")
              : QStringLiteral("CREATE TABLE tab_exer (A1 TEXT, A15 BLOB, jx BLOB);"));
    // MissingTable leaves out tab_rule together with the exam point that the second question
    // refers to.
    if (twist != UpgradeTwist::MissingTable)
        db.executeScript(QStringLiteral(
            "CREATE TABLE tab_rule (ftid TEXT, id TEXT, sn TEXT, n BLOB, q INTEGER, q1 INTEGER,"
            " q2 INTEGER, q4 INTEGER);"
            "INSERT INTO tab_rule (ftid, id, sn) VALUES ('030001000001', '030001', '点四');"));
    if (twist != UpgradeTwist::NoMarksTable)
        db.executeScript(QStringLiteral("CREATE TABLE tab_sj (sjbs TEXT, cpbs TEXT);"));
    // EmptyMarks creates tab_sj but leaves it without a row; ForeignProduct writes OTHER in place
    // of the product name.
    if (twist != UpgradeTwist::NoMarksTable && twist != UpgradeTwist::EmptyMarks)
        db.execute(
            QStringLiteral("INSERT INTO tab_sj VALUES (?, ?)"),
            {upgradeMark, twist == UpgradeTwist::ForeignProduct ? QStringLiteral("OTHER")
                                                                : QStringLiteral("lorvane")});
    // Rows out of key order: the bank gets them in key order.
    db.executeScript(QStringLiteral(
        "INSERT INTO tab_kmmc (C1, C1_1, C2, C6, C7, bh) VALUES ('030101', '3.1.1', '存储', '0',"
        " '0', '12'), ('03', '第三章', '硬件', '0', '0', '10'), ('0301', '第一节', '部件', '0',"
        " '0', '11');"
        "INSERT INTO tab_fgmc (id, n, bh) VALUES ('030001', '条目三', '5'), ('03', '组三', '4');"));
    // ExistingKey replaces the key of one question, used in both tab_answ and tab_exer, with a key
    // the bank already has.
    const QString second = twist == UpgradeTwist::ExistingKey ? QStringLiteral("0101010001")
                                                              : QStringLiteral("0301010002");
    // The first row takes its key from the parameter and has no exam point; the second row's K3
    // matches the ftid written into tab_rule.
    db.execute(QStringLiteral("INSERT INTO tab_answ (A1, A2, A2_1, K3, A10, A13, F1, xx) VALUES "
                              "(?, 'C', 4, NULL, '030101', 61, 0, 2), "
                              "('0301010001', 'B', 4, '030001000001', '030101', 61, 0, 1)"),
               {second});
    // The parameters follow the placeholders: the question keyed by second gets a short text, and
    // 0301010001 gets the 100 KB one.
    db.execute(QStringLiteral("INSERT INTO tab_exer (A1, A15) VALUES (?, '{\\rtf1 two}'), "
                              "('0301010001', ?)"),
               {second, kUpgradeRtf});
}
