#pragma once

#include "database.h"

#include <QByteArray>
#include <QString>

// Catalogue rows the window tests add to the TempBank fixture (which holds group "01" and
// entries "010001", "010002"):
// - entry "010003", named with blanks around it, 12 questions over four exam points whose
//   titles repeat ("甲点" twice), hold "(" ("丙点(新)") or end in blanks ("乙点  "):
//       010003000001 甲点 q 5 (q1 2, q2 3, q4 1)   010003000002 乙点   q 0
//       010003000003 丙点(新) q 3                  010003000004 甲点 q 4
//   so its key-point threshold is 12 / 4 = 3 and its key points are 1, 3 and 4;
// - entry "010004" with no exam points, and entry "010005" whose two exam points have no
//   questions (no key points).
inline void addCatalogueRows(Database& db) {
    db.execute(QStringLiteral(
        "INSERT INTO tab_fgmc (id, n, bh, q, q1, q2, q4) VALUES "
        "('010003', '  条目三  ', '4', 12, 2, 3, 1), ('010004', '空条目', '5', 0, 0, 0, 0), "
        "('010005', '无题条目', '6', 0, 0, 0, 0)"));
    struct Point {
        const char* ftid;
        const char* entry;
        const char* title;
        int q, q1, q2, q4;
        const char* text;
    };
    const Point points[] = {
        {"010003000001", "010003", "甲点", 5, 2, 3, 1, "first text"},
        {"010003000002", "010003", "乙点  ", 0, 0, 0, 0, "second text"},
        {"010003000003", "010003", "丙点(新)", 3, 0, 0, 0, "third text"},
        {"010003000004", "010003", "甲点", 4, 0, 0, 0, "fourth text"},
        {"010005000001", "010005", "无题一", 0, 0, 0, 0, "no questions one"},
        {"010005000002", "010005", "无题二", 0, 0, 0, 0, "no questions two"},
    };
    for (const Point& p : points) {
        db.execute(
            QStringLiteral("INSERT INTO tab_rule (ftid, id, sn, n, q, q1, q2, q4) VALUES "
                           "(?,?,?,?,?,?,?,?)"),
            {QString::fromLatin1(p.ftid), QString::fromLatin1(p.entry), QString::fromUtf8(p.title),
             QByteArray("{\\rtf1 ") + QByteArray(p.text) + QByteArray("}"), p.q, p.q1, p.q2, p.q4});
    }
}
