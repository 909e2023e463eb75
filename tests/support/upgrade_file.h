#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

// What an upgrade file differs in from a good one.
enum class UpgradeTwist {
    None,
    ForeignProduct,  // tab_sj names another product
    EmptyMarks,      // tab_sj without a row
    NoMarksTable,    // no tab_sj at all
    ExistingKey,     // a question the test bank already has (0101010001)
    ExtraColumn,     // tab_exer has a column the bank lacks
    MissingTable,    // no tab_rule
};
Q_DECLARE_METATYPE(UpgradeTwist)

// The rich text of question 0301010001 of an upgrade file: 100 KB.
extern const QByteArray kUpgradeRtf;

// An upgrade file as a publisher's tool writes it: a plain SQLite file whose tables are
// declared loosely (no keys, no defaults) and whose counters are NULL, for the product
// "lorvane" of the test bank. It brings a book "03" with one section and two questions
// (0301010001, 0301010002), an exam-point group and entry, and one exam point; its rows are
// out of key order.
void writeUpgradeFile(const QString& path, UpgradeTwist twist = UpgradeTwist::None,
                      const QString& upgradeMark = QStringLiteral("UPG-2027-01"));
