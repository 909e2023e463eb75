/*
 * Question-type lookups: whether a type name counts as subjective, the type list of an exam type
 * read from the data module's table, and the code of a type name.
 */
#include "question_types.h"

#include "answer_time_settings.h"
#include "data_module.h"
#include "jet_text.h"

#include <array>

bool isSubjectiveType(const QString& typeName) {
    static const std::array<QString, 8> kSubjectiveTypes = {
        QStringLiteral("简答"),     QStringLiteral("主观"),     QStringLiteral("论述"),
        QStringLiteral("案例分析"), QStringLiteral("名词解释"), QStringLiteral("查找错误"),
        QStringLiteral("综合"),     QStringLiteral("计算")};
    // The comparison is whole and exact, so a name with blanks around it or any extra text is not
    // subjective.
    return std::find(kSubjectiveTypes.cbegin(), kSubjectiveTypes.cend(), typeName) !=
           kSubjectiveTypes.cend();
}

QVector<QuestionType> readQuestionTypes(TDM1& dm, int examType) {
    // Read afresh: the table may have been open since before the types changed.
    Dataset& tx = dm.Cn1Table_tx;
    tx.close();
    OpenQuestionTypeTable(dm, examType);
    // Sorting on A1 returns the types in code order.
    tx.setSort(QStringLiteral("A1 ASC"));
    QVector<QuestionType> types;
    for (tx.first(); !tx.eof(); tx.next()) {
        types.push_back({static_cast<int>(tx.field(QStringLiteral("A1")).asInteger()),
                         jetTrim(tx.field(QStringLiteral("B1")).asString())});
    }
    // The cursor is left on the first row for anything that reads the table after this.
    tx.first();
    return types;
}

std::optional<int> typeCodeNamed(const QVector<QuestionType>& types, const QString& name) {
    // Only the search is trimmed here; the names from readQuestionTypes are already trimmed, and
    // the first exact match wins.
    const QString wanted = jetTrim(name);
    for (const QuestionType& t : types) {
        if (t.name == wanted)
            return t.code;
    }
    return std::nullopt;
}
