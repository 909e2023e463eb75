/*
 * Compiles a filter text into a tree of FilterExpr nodes and evaluates that tree against rows.
 * Parser pulls tokens from Lexer one at a time through tok_ and descends from or, to and, to not
 * or parentheses, to a single comparison, so not binds tighter than and, and and binds tighter
 * than or. Column names become indexes through the lookup during parsing, so each node only reads
 * r.at(column) when it is matched. Any token the grammar does not expect goes to Lexer::fail,
 * which throws DbError with the whole text; jetLike does the wildcard match behind like.
 */
#include "filter_expr.h"

#include "db_error.h"
#include "value_compare.h"

#include <vector>

namespace {

// Far beyond any filter a window writes; deep enough nesting would overflow the stack.
constexpr int kMaxFilterDepth = 64;

enum class Tok { End, Ident, Number, Text, Op, LParen, RParen };

struct Token {
    Tok kind = Tok::End;
    QString text;
};

class Lexer {
  public:
    explicit Lexer(const QString& s) : s_(s) {}

    // Returns one token per call after skipping whitespace, and returns End on every call once the
    // text is used up.
    Token next() {
        while (pos_ < s_.size() && s_.at(pos_).isSpace())
            ++pos_;
        if (pos_ >= s_.size())
            return {Tok::End, {}};
        const QChar c = s_.at(pos_);
        if (c == '(') {
            ++pos_;
            return {Tok::LParen, QStringLiteral("(")};
        }
        if (c == ')') {
            ++pos_;
            return {Tok::RParen, QStringLiteral(")")};
        }
        if (c == '\'' || c == '"')
            return quoted(c);
        if (c == '[') {
            // A bracketed name runs to the first ']' and may hold spaces or symbols, so '[my col]'
            // yields the Ident 'my col'; with no ']' the text fails.
            const int end = s_.indexOf(']', pos_);
            if (end < 0)
                fail();
            Token t{Tok::Ident, s_.mid(pos_ + 1, end - pos_ - 1)};
            pos_ = end + 1;
            return t;
        }
        // '<' takes a following '=' or '>', and the other characters take only '=', so '<>' is one
        // token and '><' is two; a lone '!' fails.
        if (c == '<' || c == '>' || c == '=' || c == '!') {
            QString op(c);
            ++pos_;
            if (pos_ < s_.size() && (s_.at(pos_) == '=' || (c == '<' && s_.at(pos_) == '>'))) {
                op += s_.at(pos_);
                ++pos_;
            }
            if (op == QLatin1String("!"))
                fail();
            return {Tok::Op, op};
        }
        // A sign or dot also starts a number, and digits and dots follow unchecked, so '-1.5' and
        // '1.2.3' both become Number tokens; the parser rejects the second when it converts it.
        if (c.isDigit() || c == '.' || c == '-' || c == '+') {
            const int start = pos_;
            ++pos_;
            while (pos_ < s_.size() && (s_.at(pos_).isDigit() || s_.at(pos_) == '.'))
                ++pos_;
            return {Tok::Number, s_.mid(start, pos_ - start)};
        }
        if (c.isLetter() || c == '_') {
            const int start = pos_;
            while (pos_ < s_.size() && (s_.at(pos_).isLetterOrNumber() || s_.at(pos_) == '_'))
                ++pos_;
            return {Tok::Ident, s_.mid(start, pos_ - start)};
        }
        fail();
    }

    [[noreturn]] void fail() const {
        throw DbError(QStringLiteral("invalid filter text: %1").arg(s_));
    }

  private:
    // Reads text quoted with q, which is either ' or "; a doubled quote inside stands for one, so
    // 'it''s' yields it's, and reaching the end before the closing quote fails.
    Token quoted(QChar q) {
        QString out;
        ++pos_;
        while (pos_ < s_.size()) {
            const QChar c = s_.at(pos_);
            if (c == q) {
                if (pos_ + 1 < s_.size() && s_.at(pos_ + 1) == q) {
                    out += q;
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return {Tok::Text, out};
            }
            out += c;
            ++pos_;
        }
        fail();
    }

    // Refers to the caller's string, which must outlive the lexer; compile keeps its Parser, and
    // so this lexer, only for the length of its call.
    const QString& s_;
    int pos_ = 0;
};

using Row = FilterExpr::Row;

// "a and b and c" (or "or") is one node with its terms side by side, so a long list of
// terms nests no deeper than one term.
class ListExpr final : public FilterExpr {
  public:
    ListExpr(bool all, std::vector<std::unique_ptr<FilterExpr>> terms)
        : all_(all), terms_(std::move(terms)) {}
    // With all_ true this is an and, and the first false term decides false; with all_ false it is
    // an or, and the first true term decides true. Terms after the deciding one are never
    // evaluated.
    bool matches(const Row& r) const override {
        for (const auto& t : terms_) {
            if (t->matches(r) != all_)
                return !all_;
        }
        return all_;
    }

  private:
    bool all_;
    std::vector<std::unique_ptr<FilterExpr>> terms_;
};

class NotExpr final : public FilterExpr {
  public:
    explicit NotExpr(std::unique_ptr<FilterExpr> a) : a_(std::move(a)) {}
    bool matches(const Row& r) const override { return !a_->matches(r); }

  private:
    std::unique_ptr<FilterExpr> a_;
};

class CompareExpr final : public FilterExpr {
  public:
    CompareExpr(int column, QString op, QVariant literal)
        : column_(column), op_(std::move(op)), literal_(std::move(literal)) {}
    bool matches(const Row& r) const override {
        const auto c = compareValues(r.at(column_), literal_);
        if (!c)
            return false;
        if (op_ == QLatin1String("="))
            return *c == 0;
        if (op_ == QLatin1String("<>") || op_ == QLatin1String("!="))
            return *c != 0;
        if (op_ == QLatin1String("<"))
            return *c < 0;
        if (op_ == QLatin1String(">"))
            return *c > 0;
        if (op_ == QLatin1String("<="))
            return *c <= 0;
        return *c >= 0;
    }

  private:
    int column_;
    QString op_;
    QVariant literal_;
};

class LikeExpr final : public FilterExpr {
  public:
    LikeExpr(int column, QString pattern) : column_(column), pattern_(std::move(pattern)) {}
    bool matches(const Row& r) const override {
        const QVariant& v = r.at(column_);
        // A NULL column never matches, not even the pattern '*'.
        return !isNullValue(v) && jetLike(v.toString(), pattern_);
    }

  private:
    int column_;
    QString pattern_;
};

class NullExpr final : public FilterExpr {
  public:
    NullExpr(int column, bool wantNull) : column_(column), wantNull_(wantNull) {}
    bool matches(const Row& r) const override { return isNullValue(r.at(column_)) == wantNull_; }

  private:
    int column_;
    bool wantNull_;
};

bool isWord(const Token& t, const char* word) {
    return t.kind == Tok::Ident && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

class Parser {
  public:
    Parser(const QString& text, const FilterExpr::ColumnLookup& lookup)
        : lexer_(text), lookup_(lookup) {
        advance();
    }

    // Anything after a complete expression fails, so 'a = 1 b = 2' is refused and the second
    // comparison is not dropped.
    std::unique_ptr<FilterExpr> parse() {
        auto e = orExpr();
        if (tok_.kind != Tok::End)
            lexer_.fail();
        return e;
    }

  private:
    void advance() { tok_ = lexer_.next(); }

    std::unique_ptr<FilterExpr> orExpr() { return list("or", true); }

    std::unique_ptr<FilterExpr> andExpr() { return list("and", false); }

    // Terms joined by `word`: the and-terms of an or, the unary terms of an and.
    std::unique_ptr<FilterExpr> list(const char* word, bool ofAndTerms) {
        std::vector<std::unique_ptr<FilterExpr>> terms;
        terms.push_back(ofAndTerms ? andExpr() : unary());
        while (isWord(tok_, word)) {
            advance();
            terms.push_back(ofAndTerms ? andExpr() : unary());
        }
        // A single term comes back as itself, so 'a = 1' compiles to a bare CompareExpr with no
        // list around it.
        if (terms.size() == 1)
            return std::move(terms.front());
        // ofAndTerms is true only at the or level, so ListExpr's all_ is its negation.
        return std::make_unique<ListExpr>(!ofAndTerms, std::move(terms));
    }

    std::unique_ptr<FilterExpr> unary() {
        // Parentheses and "not" are the only nesting; the parser recurses once per level.
        if (isWord(tok_, "not")) {
            // The guard lasts for the recursive call and is released on return or throw, so depth_
            // counts only the levels still open: 'not not a = 1' reaches 2 and then falls back to
            // 0.
            const DepthGuard guard(depth_);
            advance();
            return std::make_unique<NotExpr>(unary());
        }
        if (tok_.kind == Tok::LParen) {
            const DepthGuard guard(depth_);
            advance();
            auto e = orExpr();
            if (tok_.kind != Tok::RParen)
                lexer_.fail();
            advance();
            return e;
        }
        return comparison();
    }

    // Counts one level; at level 65 it undoes its own increment before throwing, because no
    // destructor runs for an object whose constructor threw.
    struct DepthGuard {
        explicit DepthGuard(int& depth) : depth_(depth) {
            if (++depth_ > kMaxFilterDepth) {
                --depth_;
                throw DbError(
                    QStringLiteral("filter nested deeper than %1 levels").arg(kMaxFilterDepth));
            }
        }
        ~DepthGuard() { --depth_; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
        int& depth_;
    };

    std::unique_ptr<FilterExpr> comparison() {
        if (tok_.kind != Tok::Ident)
            lexer_.fail();
        // The lookup happens before advancing so that the error can name the token; any negative
        // index means the column is unknown.
        const int column = lookup_(tok_.text);
        if (column < 0)
            throw DbError(QStringLiteral("unknown column in filter: %1").arg(tok_.text));
        advance();
        if (isWord(tok_, "like")) {
            advance();
            if (tok_.kind != Tok::Text)
                lexer_.fail();
            auto e = std::make_unique<LikeExpr>(column, tok_.text);
            advance();
            return e;
        }
        if (isWord(tok_, "is")) {
            advance();
            bool wantNull = true;
            if (isWord(tok_, "not")) {
                wantNull = false;
                advance();
            }
            if (!isWord(tok_, "null"))
                lexer_.fail();
            advance();
            return std::make_unique<NullExpr>(column, wantNull);
        }
        if (tok_.kind != Tok::Op)
            lexer_.fail();
        const QString op = tok_.text;
        advance();
        QVariant literal;
        if (tok_.kind == Tok::Text) {
            literal = tok_.text;
        } else if (tok_.kind == Tok::Number) {
            bool ok = false;
            // A dot picks double and anything else a 64-bit integer, so '3' becomes 3 and '3.0'
            // becomes 3.0; a failed conversion, as for a lone '-', fails the text.
            if (tok_.text.contains('.')) {
                literal = tok_.text.toDouble(&ok);
            } else {
                literal = tok_.text.toLongLong(&ok);
            }
            if (!ok)
                lexer_.fail();
        } else if (isWord(tok_, "null")) {
            literal = QVariant();  // compares with nothing: always false
        } else {
            lexer_.fail();
        }
        advance();
        return std::make_unique<CompareExpr>(column, op, literal);
    }

    Lexer lexer_;
    const FilterExpr::ColumnLookup& lookup_;
    Token tok_;
    int depth_ = 0;
};

}  // namespace

std::unique_ptr<FilterExpr> FilterExpr::compile(const QString& text, const ColumnLookup& lookup) {
    return Parser(text, lookup).parse();
}

// Each star records where it stands and where in the value it began; on a mismatch the star takes
// one more character and the rest is retried. For 'abc' against 'a*c', 'a' matches, the star is
// noted, 'c' fails on 'b', the star takes 'b', and then 'c' matches.
bool jetLike(const QString& value, const QString& pattern) {
    // Iterative wildcard match with backtracking on the last run: linear for the patterns
    // in use ('1*') and never exponential.
    int v = 0, p = 0, starP = -1, starV = 0;
    auto eq = [](QChar a, QChar b) { return a.toCaseFolded() == b.toCaseFolded(); };
    while (v < value.size()) {
        if (p < pattern.size() && (pattern.at(p) == '*' || pattern.at(p) == '%')) {
            starP = p++;
            starV = v;
        } else if (p < pattern.size() && (pattern.at(p) == '?' || pattern.at(p) == '_' ||
                                          eq(pattern.at(p), value.at(v)))) {
            ++p;
            ++v;
        } else if (starP >= 0) {
            p = starP + 1;
            v = ++starV;
        } else {
            return false;
        }
    }
    // Leftover stars match the empty rest, so 'ab' matches 'ab*'; an empty value matches only a
    // pattern that is empty or made of stars.
    while (p < pattern.size() && (pattern.at(p) == '*' || pattern.at(p) == '%'))
        ++p;
    return p == pattern.size();
}
