/*
 * Reads and edits a QSettings-style INI text while keeping every byte it does not change. index()
 * records each top-level key line (before any section or under [General]) and where new keys go;
 * set() and remove() only note changes, kept in the order each name was first changed. value() and
 * names() read the changes over the text, and text() splices them in. load() starts afresh;
 * rebase() keeps the pending changes over a new text.
 */
#include "IniDocument.h"

#include <algorithm>

namespace platform {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Callers check isHexDigit first; any other character is taken as an upper-case letter.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// One logical line: quoted text and escaped line ends do not end it; an unquoted
// ';' starts a comment that runs to the end of the physical line.
struct Line {
    qsizetype start = 0;      // first character that is not blank
    qsizetype contentEnd = 0; // before a comment or the terminator
    qsizetype end = 0;        // after the terminator
    qsizetype equals = -1;    // the first unquoted '='
};

// Skips blank characters, empty lines among them, and answers false at the end of the text;
// otherwise it describes the line at pos and moves pos past its terminator. A line that starts
// with ';' is all comment, its contentEnd being its start.
bool nextLine(const QByteArray& d, qsizetype& pos, Line& l) {
    const qsizetype n = d.size();
    while (pos < n && isBlank(d[pos]))
        ++pos;
    if (pos >= n) return false;
    l = Line{};
    l.start = pos;
    qsizetype i = pos;
    bool inQuotes = false;
    if (d[i] != ';') {
        while (i < n) {
            const char c = d[i];
            // A backslash takes the next character with it, so an escaped quote, '=', ';' or line
            // end neither toggles the quotes nor ends the line; an escaped CR LF or LF CR pair is
            // taken whole.
            if (c == '\\') {
                ++i;
                if (i < n) {
                    const char e = d[i++];
                    if ((e == '\n' || e == '\r') && i < n && (d[i] == '\n' || d[i] == '\r') && d[i] != e) ++i;
                }
                continue;
            }
            if (c == '"') {
                inQuotes = !inQuotes;
            } else if (c == '=') {
                if (!inQuotes && l.equals < 0) l.equals = i;
            } else if ((c == '\n' || c == '\r' || c == ';') && !inQuotes) {
                break;
            }
            ++i;
        }
    }
    l.contentEnd = i;
    // Moves past a comment to the physical line end; when content ended at a line end it stays
    // put.
    while (i < n && d[i] != '\n' && d[i] != '\r')
        ++i;
    if (i < n) {
        const char c = d[i++];
        // CR LF and LF CR make one terminator, but LF LF ends this line and leaves an empty one
        // that the next call skips.
        if (i < n && (d[i] == '\n' || d[i] == '\r') && d[i] != c) ++i;
    }
    l.end = i;
    pos = i;
    return true;
}

// Undoes encodeName: '\\' turns back into '/', and "%XX" or "%UXXXX" into the character of that
// code.
QString decodeName(QByteArrayView raw) {
    // Most names are plain ASCII with nothing to undo.
    if (std::all_of(raw.begin(), raw.end(),
                    [](char c) { return c > ' ' && c < 127 && c != '%' && c != '\\'; }))
        return QString::fromLatin1(raw);
    // Anything outside 0x21 to 0x7E, or holding '%' or '\\', is decoded as UTF-8 before the
    // escapes are undone.
    const QString s = QString::fromUtf8(raw);
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\\') {
            out += u'/';
            continue;
        }
        if (c != u'%' || i + 1 >= s.size()) {
            out += c;
            continue;
        }
        qsizetype first = i + 1;
        int digits = 2;
        // Example: "%41" gives 'A' from two digits, "%U20AC" gives U+20AC from four.
        if (s[first] == u'U') {
            ++first;
            digits = 4;
        }
        bool ok = first + digits <= s.size();
        const ushort code = ok ? s.mid(first, digits).toUShort(&ok, 16) : 0;
        if (ok) {
            out += QChar(code);
            // i lands on the last digit; the loop's ++i moves past it.
            i = first + digits - 1;
        } else {
            // A '%' without a valid code stays literal, and the characters after it are copied on
            // later rounds.
            out += u'%';
        }
    }
    return out;
}

// Trailing spaces and tabs go, but never below limit, so blanks written as escapes or inside
// quotes stay.
void chopTrailingBlanks(QString& s, qsizetype limit) {
    qsizetype n = s.size();
    while (n > limit && (s[n - 1] == u' ' || s[n - 1] == u'\t'))
        --n;
    s.truncate(n);
}

// The text of a value as QSettings unescapes it: quotes, C escapes, and an
// unquoted ',' making a list (of which a text read gives nothing).
QString decodeValue(QByteArrayView d) {
    QString result;
    QStringList list;
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    qsizetype i = 0;
    const qsizetype n = d.size();
    const auto skipBlanks = [&] {
        while (i < n && (d[i] == ' ' || d[i] == '\t'))
            ++i;
    };
    skipBlanks();
    // chopLimit rises after each escape and each closing quote, so a value ending in "\\x20" or in
    // a quoted space keeps it; a comma resets it for the next list item.
    qsizetype chopLimit = 0;
    while (i < n) {
        const char c = d[i];
        if (c == '\\') {
            ++i;
            if (i >= n) break;
            const char e = d[i++];
            // The one-letter C escapes, each paired with the character it stands for.
            static constexpr char simple[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                                 {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                                 {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            const auto* hit =
                std::find_if(std::begin(simple), std::end(simple), [e](const char* p) { return p[0] == e; });
            if (hit != std::end(simple)) {
                result += QLatin1Char((*hit)[1]);
            } else if (e == 'x' || (e >= '0' && e <= '7')) {
                // Octal begins with e itself and takes every octal digit that follows; hex needs
                // at least one digit. Both accumulate in char16_t, so a longer code wraps modulo
                // 65536. Example: "\\101" gives 65, 'A'.
                char16_t code = e == 'x' ? 0 : char16_t(e - '0');
                if (e == 'x') {
                    // "\\x" with no digit adds nothing.
                    if (i >= n || !isHexDigit(d[i])) {
                        chopLimit = result.size();
                        continue;
                    }
                    while (i < n && isHexDigit(d[i]))
                        code = char16_t(code * 16 + hexValue(d[i++]));
                } else {
                    while (i < n && d[i] >= '0' && d[i] <= '7')
                        code = char16_t(code * 8 + (d[i++] - '0'));
                }
                result += QChar(code);
            } else if (e == '\n' || e == '\r') {
                if (i < n && (d[i] == '\n' || d[i] == '\r') && d[i] != e) ++i;
            }
            // Any other escaped character is dropped.
            chopLimit = result.size();
            continue;
        }
        if (c == '"') {
            ++i;
            // Once a quote appears in an item, its trailing blanks are kept.
            quoted = true;
            inQuotes = !inQuotes;
            // After a closing quote, blanks up to the next character are dropped, so in ' "a"  ,'
            // only "a" counts.
            if (!inQuotes) {
                skipBlanks();
                chopLimit = result.size();
            }
            continue;
        }
        if (c == ',' && !inQuotes) {
            // Each unquoted comma closes one list item with its own trimming.
            if (!quoted) chopTrailingBlanks(result, chopLimit);
            isList = true;
            list << result;
            result.clear();
            quoted = false;
            ++i;
            skipBlanks();
            chopLimit = 0;
            continue;
        }
        // A plain run up to the next backslash, quote or comma is decoded as UTF-8 in one piece,
        // so multibyte characters stay whole.
        qsizetype j = i + 1;
        while (j < n && d[j] != '\\' && d[j] != '"' && d[j] != ',')
            ++j;
        result += QString::fromUtf8(d.sliced(i, j - i));
        i = j;
    }
    if (!quoted) chopTrailingBlanks(result, chopLimit);
    if (isList) return {};
    // A text as QSettings stores its other types: those read as text are kept,
    // the rest read as nothing.
    if (result.startsWith(u'@')) {
        if (result.endsWith(u')')) {
            // The characters go back to bytes through Latin-1 and are read as UTF-8:
            // "@ByteArray(abc)" gives "abc".
            if (result.startsWith(u"@ByteArray("))
                return QString::fromUtf8(result.sliced(11).chopped(1).toLatin1());
            if (result.startsWith(u"@String(")) return result.sliced(8).chopped(1);
            for (const char16_t* other : {u"@Variant(", u"@DateTime(", u"@Rect(", u"@Size(", u"@Point("})
                if (result.startsWith(QStringView(other))) return {};
            if (result == u"@Invalid()") return {};
        }
        // Undoes the doubling encodeValue makes: "@@x" gives "@x"; an unknown "@Name(...)" is
        // returned as it stands.
        if (result.startsWith(u"@@")) return result.sliced(1);
    }
    return result;
}

} // namespace

// The inverse of decodeName: ASCII letters, digits, '_', '-' and '.' stay, '/' becomes '\\', other
// codes up to 0xFF become "%XX", and higher ones "%UXXXX", all with upper-case hex. Example: a
// space gives "%20", U+20AC gives "%U20AC". A surrogate pair gives two "%U" codes.
QByteArray IniDocument::encodeName(const QString& name) {
    static constexpr char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(name.size());
    for (const QChar qc : name) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                   c == u'_' || c == u'-' || c == u'.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += hex[c / 16];
            out += hex[c % 16];
        } else {
            out += "%U";
            out += hex[(c >> 12) & 15];
            out += hex[(c >> 8) & 15];
            out += hex[(c >> 4) & 15];
            out += hex[c & 15];
        }
    }
    return out;
}

// Escapes a text so that decodeValue gives it back, quoting it when it holds ';', ',' or '=', or
// when it begins or ends with a space that reading would trim.
QByteArray IniDocument::encodeValue(const QString& value) {
    // QSettings marks a text that starts with '@' by doubling it.
    const QString s = value.startsWith(u'@') ? u'@' + value : value;
    QByteArray out;
    out.reserve(s.size() + 2);
    bool quotes = false;
    bool escapeNextIfDigit = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c == u';' || c == u',' || c == u'=') quotes = true;
        // After "\\0" or a "\\x" code, a hex digit would be read as part of that code, so it gets
        // its own "\\x" escape, and so does every hex digit after it: NUL then "1a" gives
        // "\\0\\x31\\x61".
        if (escapeNextIfDigit && c < 0x80 && isHexDigit(char(c))) {
            out += "\\x" + QByteArray::number(uint(c), 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (c) {
        case u'\0':
            out += "\\0";
            escapeNextIfDigit = true;
            break;
        case u'\a':
            out += "\\a";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        case u'\v':
            out += "\\v";
            break;
        case u'"':
        case u'\\':
            out += '\\';
            out += char(c);
            break;
        default:
            // Other control codes use lower-case hex: 0x1B gives "\\x1b".
            if (c <= 0x1F) {
                out += "\\x" + QByteArray::number(uint(c), 16);
                escapeNextIfDigit = true;
            } else if (c < 0x80) {
                out += char(c);
            } else {
                // A run of non-ASCII characters at once, so a surrogate pair stays whole.
                qsizetype j = i + 1;
                while (j < s.size() && s[j].unicode() >= 0x80)
                    ++j;
                out += s.sliced(i, j - i).toUtf8();
                i = j - 1;
            }
        }
    }
    if (quotes || out.startsWith(' ') || out.endsWith(' ')) {
        out.prepend('"');
        out += '"';
    }
    return out;
}

// Drops every pending change; rebase keeps them.
void IniDocument::load(QByteArray text) {
    changes_.clear();
    order_.clear();
    rebase(std::move(text));
}

// Swaps the text beneath the pending changes, so text() applies them to the new content.
void IniDocument::rebase(QByteArray text) {
    text_ = std::move(text);
    index();
}

// Rebuilds entries_, last_, hasSection_ and insertAt_ from text_. Lines under sections other than
// General are skipped, and so is every comment and every line without an unquoted '='.
void IniDocument::index() {
    entries_.clear();
    last_.clear();
    hasSection_ = false;
    insertAt_ = 0;
    // Starting after a UTF-8 byte-order mark, so that new keys never land in front of it.
    qsizetype pos = text_.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    insertAt_ = pos;
    bool top = true;
    bool sawSection = false;
    // One entry a line at most: the index seldom grows while it is built. A file
    // of empty lines must not reserve room for millions, though.
    const qsizetype lines = std::min<qsizetype>(text_.count('\n') + 1, 262144);
    entries_.reserve(size_t(lines));
    last_.reserve(lines);
    Line l;
    while (nextLine(text_, pos, l)) {
        const char first = text_[l.start];
        if (first == ';') continue;
        if (first == '[') {
            // A header with no ']' on its line takes its name up to contentEnd.
            qsizetype close = text_.indexOf(']', l.start);
            if (close < 0 || close >= l.contentEnd) close = l.contentEnd;
            const QByteArray section = text_.sliced(l.start + 1, close - l.start - 1).trimmed();
            // Every header switches top, and General is matched in any case; insertAt_ moves past
            // a General header even when no key follows it.
            top = section.compare("general", Qt::CaseInsensitive) == 0;
            if (top) {
                hasSection_ = true;
                insertAt_ = l.end;
            }
            sawSection = true;
            continue;
        }
        if (!top || l.equals < 0) continue;
        qsizetype keyEnd = l.equals;
        // Blanks between the name and '=' belong to neither.
        while (keyEnd > l.start && (text_[keyEnd - 1] == ' ' || text_[keyEnd - 1] == '\t'))
            --keyEnd;
        Entry e;
        e.name = decodeName(QByteArrayView(text_).sliced(l.start, keyEnd - l.start));
        e.start = l.start;
        e.end = l.end;
        e.valueStart = l.equals + 1;
        e.valueEnd = l.contentEnd;
        // Moves past every top-level key line, those skipped just below included, so new keys
        // follow the last one.
        insertAt_ = l.end;
        // A name with a group path is no value of this section.
        if (e.name.isEmpty() || e.name.contains(u'/')) continue;
        // last_ holds the last line of each name, the one whose value counts; earlier duplicates
        // stay in entries_ so that text() can drop them.
        last_.insert(e.name, qsizetype(entries_.size()));
        entries_.push_back(std::move(e));
    }
    // Values before any section are top-level ones too; without any, a new
    // [General] section opens the file, where QSettings writes it.
    if (!hasSection_ && entries_.empty() && sawSection) insertAt_ = text_.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // A file with no section and no key gets its new keys at the end.
    if (!hasSection_ && entries_.empty() && !sawSection) insertAt_ = text_.size();
}

// A pending change wins, nullopt standing for a removed name; otherwise the value on the name's
// last line is decoded anew on each call.
std::optional<QString> IniDocument::value(const QString& name) const {
    if (const auto c = changes_.constFind(name); c != changes_.cend()) return *c;
    const auto it = last_.constFind(name);
    if (it == last_.cend()) return std::nullopt;
    const Entry& e = entries_[size_t(*it)];
    return decodeValue(QByteArrayView(text_).sliced(e.valueStart, e.valueEnd - e.valueStart));
}

// Names of the text first, in file order and once each, while they have no pending change; then
// the changed names in the order of their first change, removed ones left out. A name set anew
// thus moves to the end.
QStringList IniDocument::names() const {
    QStringList out;
    for (const Entry& e : entries_)
        if (last_.value(e.name) == qsizetype(&e - entries_.data()) && !changes_.contains(e.name))
            out << e.name;
    for (const QString& n : order_)
        if (changes_.value(n).has_value()) out << n;
    return out;
}

void IniDocument::set(const QString& name, const QString& value) {
    // Only the first change records a place in order_; later ones keep it.
    if (!changes_.contains(name)) order_ << name;
    changes_.insert(name, value);
}

bool IniDocument::remove(const QString& name) {
    // A name contains() denies is left alone; otherwise its removal is recorded as a nullopt
    // change.
    if (!contains(name)) return false;
    if (!changes_.contains(name)) order_ << name;
    changes_.insert(name, std::nullopt);
    return true;
}

// Unchanged bytes are copied as they are; each changed name's last line is rewritten in place, its
// earlier lines and the lines of removed names are dropped, and names new to the text go in at
// insertAt_.
QByteArray IniDocument::text() const {
    if (changes_.isEmpty()) return text_;
    QByteArray added;
    for (const QString& n : order_) {
        const auto& v = changes_[n];
        // Only names the text lacks are added; those it has are rewritten in their own lines.
        if (v && !last_.contains(n)) added += encodeName(n) + '=' + encodeValue(*v) + '\n';
    }
    if (!added.isEmpty() && !hasSection_ && entries_.empty()) {
        added.prepend("[General]\n");
        // Other sections follow: a blank line between, as QSettings writes it.
        if (insertAt_ < text_.size()) added += '\n';
    }
    QByteArray out;
    out.reserve(text_.size() + added.size() + 64);
    qsizetype copied = 0;
    bool addedDone = added.isEmpty();
    const auto addNew = [&] {
        out += QByteArrayView(text_).sliced(copied, insertAt_ - copied);
        copied = insertAt_;
        // A last line without a terminator gets one before the new lines.
        if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r')) out += '\n';
        out += added;
        addedDone = true;
    };
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (!addedDone && insertAt_ <= e.start) addNew();
        const auto c = changes_.constFind(e.name);
        if (c == changes_.cend()) continue;
        out += QByteArrayView(text_).sliced(copied, e.start - copied);
        // copied skips the whole old line, which is thus dropped unless rewritten below.
        copied = e.end;
        // Earlier copies of a name are dropped with the change; the last one carries it.
        if (!*c || last_.value(e.name) != qsizetype(i)) continue;
        // The line keeps its own terminator; a comment after the value goes with the old value.
        qsizetype t = e.valueEnd;
        while (t < e.end && text_[t] != '\n' && text_[t] != '\r')
            ++t;
        // A changed last line that had no terminator gets "\n".
        const QByteArrayView terminator = t < e.end ? QByteArrayView(text_).sliced(t, e.end - t) : "\n";
        out += encodeName(e.name) + '=' + encodeValue(**c);
        out += terminator;
    }
    if (!addedDone) addNew();
    // Everything after the last changed line goes through unchanged.
    out += QByteArrayView(text_).sliced(copied);
    return out;
}

} // namespace platform
