#include "user_question_ids.h"

#include "database.h"

#include <algorithm>

int nextUserQuestionNumber(Database& db) {
    // LIKE on the NOCASE key finds the ids by the index and, as ever, without regard to
    // case; CInt gives NULL for a tail that is no number, which MAX passes over.
    const QVariant highest = db.scalar(
        QStringLiteral("select MAX(CINT(substr(A1,-4))) as r4m from tab_answ where A1 like 'U%'"));
    const qint64 h = highest.isNull() ? 0 : std::max<qint64>(highest.toLongLong(), 0);
    return static_cast<int>(std::min<qint64>(h, kMaxUserQuestionNumber)) + 1;
}

QString userQuestionNumberText(int number) {
    const QString digits = QString::number(number);
    switch (digits.size()) {
        case 1:
            return QStringLiteral("0000") + digits;
        case 2:
            return QStringLiteral("000") + digits;
        case 3:
            return QStringLiteral("00") + digits;
        default:
            return digits;
    }
}

QString userQuestionId(const QString& chapterCode, int typeCode, int optionCount, int number) {
    return QStringLiteral("US") + chapterCode + QString::number(typeCode) +
           QString::number(optionCount) + userQuestionNumberText(number);
}
