/*
 * Formats doubles as text in a general form and in a pattern form with positive, negative and zero
 * sections. Both break the value into at most 15 significant decimal digits and a power of ten
 * (TCyfry from Rozloz), round that digit string in place, and write characters into a UTF-16
 * buffer held on the stack. The pattern form splits the pattern into sections and picks one by the
 * value's sign and by whether it rounds to zero. It measures that section's placeholders, then
 * walks it character by character to emit digits, separators, exponent and literal text. The
 * public functions differ only in turning the buffer into a QString or appending it as UTF-8.
 */
#include "FormatLiczb.h"

#include <QVarLengthArray>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int Precyzja = 15;

// A finite value as its significant decimal digits: value = 0.D x 10^E.
// N = 0 means zero; D never ends in '0'.
struct TCyfry {
    char D[Precyzja + 1] = {};
    int N = 0;
    int E = 0;

    // Positions outside the stored digits read as '0'. This pads integer places past the last
    // significant digit (1200 is D "12", E 4) and fractional places beyond the digits.
    char Cyfra(int i) const { return (i >= 0 && i < N) ? D[i] : '0'; }
};

void UsunKoncoweZera(TCyfry& c) {
    while (c.N > 0 && c.D[c.N - 1] == '0')
        --c.N;
    if (c.N == 0) c.E = 0;
}

TCyfry Rozloz(double v) {
    TCyfry c;
    v = std::fabs(v);
    if (v == 0.0) return c;
    // Shortest correctly rounded 15-digit form, "d.ddddddddddddddde+XX".
    char bufor[40];
    // A precision of 14 after the point gives 15 significant digits. For 2.675 this writes
    // "2.67500000000000e+00", so after trimming D is "2675" and E is 1 (0.2675 x 10^1).
    const auto w = std::to_chars(bufor, bufor + sizeof bufor, v, std::chars_format::scientific, Precyzja - 1);
    const char* p = bufor;
    c.D[c.N++] = *p++;
    if (*p == '.') ++p;
    while (p < w.ptr && *p != 'e')
        c.D[c.N++] = *p++;
    int wykladnik = 0;
    // std::from_chars accepts a leading minus but not a plus, so the '+' is stepped over.
    if (p < w.ptr) std::from_chars(p + 1 + (p[1] == '+'), w.ptr, wykladnik);
    c.E = wykladnik + 1;
    UsunKoncoweZera(c);
    return c;
}

// Keeps the first `ile` digits, rounding half away from zero on the next one.
void Zaokraglij(TCyfry& c, int ile) {
    if (ile >= c.N) return;
    // A negative count means the value is below a tenth of the last kept place, so it rounds to
    // zero.
    if (ile < 0) {
        c.N = 0;
        c.E = 0;
        return;
    }
    // Example: "2675" kept to 3 digits sees '5', raises '7' to '8' and gives "268". "9995" kept to
    // 3 carries through every '9' and becomes "1" with E one larger. With ile 0 only a carry
    // leaves a digit: 0.6 to no decimals becomes "1" with E 1.
    const bool wGore = c.D[ile] >= '5';
    c.N = ile;
    if (wGore) {
        int i = ile - 1;
        while (i >= 0 && c.D[i] == '9')
            --i;
        if (i < 0) {
            c.D[0] = '1';
            c.N = 1;
            ++c.E;
        } else {
            ++c.D[i];
            c.N = i + 1;
        }
    }
    UsunKoncoweZera(c);
}

using TWyjscie = QVarLengthArray<char16_t, 96>;

void Dopisz(TWyjscie& w, const char* tekst) {
    while (*tekst)
        w.append(static_cast<char16_t>(*tekst++));
}

void DopiszLiczbe(TWyjscie& w, int n, int minCyfr) {
    char bufor[16];
    const auto r = std::to_chars(bufor, bufor + sizeof bufor, std::abs(n));
    // The padding counts only the digits of |n|; callers write any sign themselves.
    for (int i = static_cast<int>(r.ptr - bufor); i < minCyfr; ++i)
        w.append(u'0');
    for (const char* p = bufor; p < r.ptr; ++p)
        w.append(static_cast<char16_t>(*p));
}

void FloatToStrDo(TWyjscie& w, double v, QChar separator) {
    if (std::isnan(v)) return Dopisz(w, "NAN");
    if (std::isinf(v)) return Dopisz(w, v > 0 ? "INF" : "-INF");
    const TCyfry c = Rozloz(v);
    // Zero, negative zero included, prints as "0" before any sign is written.
    if (c.N == 0) return w.append(u'0');
    if (v < 0) w.append(u'-');
    // Fixed point covers first digits from 10^14 down to 10^-5. 0.00012 is D "12", E -3 and gives
    // "0.00012", while 1.5e20 (E 21) gives "1.5E20" with exponent E - 1.
    if (c.E <= Precyzja && c.E >= -4) {
        if (c.E <= 0) {
            w.append(u'0');
            w.append(separator.unicode());
            for (int i = c.E; i < 0; ++i)
                w.append(u'0');
            for (int i = 0; i < c.N; ++i)
                w.append(static_cast<char16_t>(c.D[i]));
            return;
        }
        for (int i = 0; i < c.E; ++i)
            w.append(static_cast<char16_t>(c.Cyfra(i)));
        if (c.N > c.E) {
            w.append(separator.unicode());
            for (int i = c.E; i < c.N; ++i)
                w.append(static_cast<char16_t>(c.D[i]));
        }
        return;
    }
    w.append(static_cast<char16_t>(c.D[0]));
    if (c.N > 1) {
        w.append(separator.unicode());
        for (int i = 1; i < c.N; ++i)
            w.append(static_cast<char16_t>(c.D[i]));
    }
    w.append(u'E');
    if (c.E - 1 < 0) w.append(u'-');
    DopiszLiczbe(w, c.E - 1, 1);
}

// Sections of a pattern, split at ';' outside quotes.
struct TSekcje {
    QStringView S[3];
    int Liczba = 0;
};

TSekcje Podziel(QStringView wzorzec) {
    TSekcje s;
    qsizetype poczatek = 0;
    QChar cudzyslow;
    // The loop runs one past the end so the last section is closed like the others. A ';' inside
    // quotes does not split, and sections after the third are dropped.
    for (qsizetype i = 0; i <= wzorzec.size(); ++i) {
        if (i < wzorzec.size()) {
            const QChar z = wzorzec[i];
            if (!cudzyslow.isNull()) {
                if (z == cudzyslow) cudzyslow = QChar();
                continue;
            }
            if (z == u'\'' || z == u'"') {
                cudzyslow = z;
                continue;
            }
            if (z != u';') continue;
        }
        if (s.Liczba < 3) s.S[s.Liczba++] = wzorzec.mid(poczatek, i - poczatek);
        poczatek = i + 1;
    }
    return s;
}

// What a section asks for.
struct TAnaliza {
    int Calkowite = 0;     // digit placeholders before the point
    int PierwszeZero = -1; // index of the first '0' among them
    int Ulamkowe = 0;      // digit placeholders after the point
    int UlamkoweMin = 0;   // up to and including the last '0' after the point
    bool Tysiace = false;
    bool Wykladnik = false; // scientific form
};

bool CzyWykladnik(QStringView s, qsizetype i) {
    return (s[i] == u'E' || s[i] == u'e') && i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-');
}

// Example: "#,##0.0#" gives Calkowite 4, PierwszeZero 3, Ulamkowe 2, UlamkoweMin 1 and Tysiace. An
// unclosed quote ends the scan, so no placeholders after it are counted.
TAnaliza Analizuj(QStringView s) {
    TAnaliza a;
    bool kropka = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar z = s[i];
        if (z == u'\'' || z == u'"') {
            const qsizetype koniec = s.indexOf(z, i + 1);
            if (koniec < 0) break;
            i = koniec;
        } else if (z == u'0' || z == u'#') {
            if (!kropka) {
                if (z == u'0' && a.PierwszeZero < 0) a.PierwszeZero = a.Calkowite;
                ++a.Calkowite;
            } else {
                ++a.Ulamkowe;
                if (z == u'0') a.UlamkoweMin = a.Ulamkowe;
            }
        } else if (z == u'.') {
            kropka = true;
        } else if (z == u',') {
            a.Tysiace = true;
        } else if (CzyWykladnik(s, i)) {
            a.Wykladnik = true;
            break; // the zeros after it are the exponent's, not placeholders
        }
    }
    return a;
}

void FormatujSekcje(TWyjscie& w, QStringView s, const TAnaliza& a, TCyfry c, bool minus, QChar separator,
                    QChar separatorTysiecy) {
    int wykladnik = 0;
    if (a.Wykladnik) {
        // In scientific form all placeholders together set how many significant digits are kept. E
        // is then moved to the integer placeholder count so those digits fill the integer places
        // first. For 12345 with "0.00E+00" this keeps "123", and the exponent is 5 - 1 = 4, giving
        // "1.23E+04".
        Zaokraglij(c, a.Calkowite + a.Ulamkowe);
        if (c.N > 0) {
            wykladnik = c.E - a.Calkowite;
            c.E = a.Calkowite;
        }
    } else {
        // Keeping E + Ulamkowe digits leaves exactly Ulamkowe decimal places.
        Zaokraglij(c, c.E + a.Ulamkowe);
    }

    // Integer digits, padded to the forced '0' placeholders.
    QVarLengthArray<char, 48> calkowite;
    // Every place from the first '0' placeholder down to the units is forced, so "#,##0.0#" writes
    // 0.5 as "0.5" and not ".5".
    const int minCalkowitych = a.PierwszeZero >= 0 ? a.Calkowite - a.PierwszeZero : 0;
    for (int i = std::max(c.E, 0); i < minCalkowitych; ++i)
        calkowite.append('0');
    for (int i = 0; i < c.E; ++i)
        calkowite.append(c.Cyfra(i));
    const int L = static_cast<int>(calkowite.size());
    // Fractional digits are shown up to the last forced '0', or further up to the last nonzero
    // digit within the placeholders. With "0.0#", 1.25 shows two digits and 1.2 shows one.
    int ulamkowePokazane = a.UlamkoweMin;
    for (int k = a.Ulamkowe; k > ulamkowePokazane; --k)
        if (c.Cyfra(c.E + k - 1) != '0') {
            ulamkowePokazane = k;
            break;
        }

    if (minus) w.append(u'-');
    // Integer digit at place r (0 = units), with its thousands separator.
    const auto cyfraCalkowita = [&](int r) {
        w.append(static_cast<char16_t>(calkowite[L - 1 - r]));
        // The separator follows the digit at each place divisible by 3 above the units, so 1234567
        // becomes "1,234,567".
        if (a.Tysiace && r > 0 && r % 3 == 0) w.append(separatorTysiecy.unicode());
    };
    int calkowiteWidziane = 0;
    int ulamkoweWidziane = 0;
    bool kropka = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar z = s[i];
        if (z == u'\'' || z == u'"') {
            const qsizetype koniec = s.indexOf(z, i + 1);
            const qsizetype doKonca = koniec < 0 ? s.size() : koniec;
            for (qsizetype j = i + 1; j < doKonca; ++j)
                w.append(s[j].unicode());
            i = doKonca;
        } else if ((z == u'0' || z == u'#') && !kropka) {
            // The first integer placeholder also writes the digits that have no placeholder of
            // their own, so 12345 with "#0" prints all five.
            if (calkowiteWidziane == 0)
                for (int r = L - 1; r >= a.Calkowite; --r)
                    cyfraCalkowita(r);
            const int r = a.Calkowite - 1 - calkowiteWidziane;
            // A place above the digit string writes nothing here, because forced '0' places were
            // already padded into calkowite.
            if (r < L) cyfraCalkowita(r);
            ++calkowiteWidziane;
        } else if (z == u'0' || z == u'#') {
            if (ulamkoweWidziane < ulamkowePokazane)
                w.append(static_cast<char16_t>(c.Cyfra(c.E + ulamkoweWidziane)));
            ++ulamkoweWidziane;
        } else if (z == u'.') {
            if (kropka) continue;
            kropka = true;
            // With no integer placeholders the integer digits are written at the point, so 12.5
            // with ".00" gives "12.50".
            if (a.Calkowite == 0)
                for (int r = L - 1; r >= 0; --r)
                    cyfraCalkowita(r);
            if (ulamkowePokazane > 0) w.append(separator.unicode());
        } else if (z == u',') {
            // Commas only switch grouping on, in Analizuj; the separators themselves come from
            // cyfraCalkowita.
            continue;
        } else if (a.Wykladnik && CzyWykladnik(s, i)) {
            w.append(z.unicode());
            // E- writes only a minus and E+ always writes a sign. The sign comes from here, since
            // DopiszLiczbe writes the magnitude, and the zeros after it set the exponent's minimum
            // width.
            if (wykladnik < 0)
                w.append(u'-');
            else if (s[i + 1] == u'+')
                w.append(u'+');
            i += 2;
            int zera = 0;
            while (i < s.size() && s[i] == u'0') {
                ++zera;
                ++i;
            }
            DopiszLiczbe(w, wykladnik, std::max(1, zera));
            --i;
            // Whatever follows the exponent is literal.
            for (++i; i < s.size(); ++i)
                if (s[i] != u'\'' && s[i] != u'"') w.append(s[i].unicode());
            break;
        } else {
            w.append(z.unicode());
        }
    }
}

void FormatFloatDo(TWyjscie& w, QStringView wzorzec, double v, QChar separator, QChar separatorTysiecy) {
    // Non-finite values and empty patterns fall back to the general form.
    if (!std::isfinite(v) || wzorzec.isEmpty()) return FloatToStrDo(w, v, separator);
    const TSekcje sekcje = Podziel(wzorzec);
    const auto sekcja = [&](int n) { return n < sekcje.Liczba ? sekcje.S[n] : QStringView(); };
    int numer = 0;
    // A chosen negative section carries its own sign text, so the minus is written only when
    // section 0 serves a negative value.
    if (v < 0 && !sekcja(1).isEmpty()) numer = 1;
    if (v == 0 && !sekcja(2).isEmpty()) numer = 2;
    QStringView s = sekcja(numer);
    if (s.isEmpty()) return FloatToStrDo(w, v, separator);
    TAnaliza a = Analizuj(s);

    TCyfry c = Rozloz(v);
    // calkowite is built from E digits, so without an exponent a value with E above 18 goes to the
    // general form instead.
    if (!a.Wykladnik && c.E > 18) return FloatToStrDo(w, v, separator);
    // A value that rounds to zero is shown by the zero section, without a sign.
    TCyfry proba = c;
    // The trial rounding repeats FormatujSekcje's, so zero is detected exactly as it would print.
    // With "0.00", -0.001 rounds to nothing and prints "0.00" with no minus, even without a zero
    // section.
    if (a.Wykladnik)
        Zaokraglij(proba, a.Calkowite + a.Ulamkowe);
    else
        Zaokraglij(proba, proba.E + a.Ulamkowe);
    const bool zero = proba.N == 0;
    if (zero && v != 0 && !sekcja(2).isEmpty()) {
        numer = 2;
        s = sekcja(2);
        a = Analizuj(s);
        // The zero section receives an empty digit string, so only its forced '0' places show
        // digits.
        c = TCyfry();
    }
    FormatujSekcje(w, s, a, c, v < 0 && numer == 0 && !zero, separator, separatorTysiecy);
}

QString Tekst(const TWyjscie& w) {
    // char16_t and QChar are both one UTF-16 unit, so the buffer is read directly as QChar text.
    return QString(reinterpret_cast<const QChar*>(w.constData()), w.size());
}

void DopiszUtf8(QByteArray& cel, const TWyjscie& w) {
    for (char16_t z : w)
        if (z >= 0x80) {
            cel.append(Tekst(w).toUtf8());
            return;
        }
    const qsizetype start = cel.size();
    cel.resize(start + w.size());
    char* p = cel.data() + start;
    for (char16_t z : w)
        *p++ = static_cast<char>(z);
}

} // namespace

QString FloatToStr(double wartosc, QChar separatorDziesietny) {
    TWyjscie w;
    FloatToStrDo(w, wartosc, separatorDziesietny);
    return Tekst(w);
}

QString FormatFloat(QStringView wzorzec, double wartosc, QChar separatorDziesietny, QChar separatorTysiecy) {
    TWyjscie w;
    FormatFloatDo(w, wzorzec, wartosc, separatorDziesietny, separatorTysiecy);
    return Tekst(w);
}

void DopiszFloatToStr(QByteArray& cel, double wartosc, QChar separatorDziesietny) {
    TWyjscie w;
    FloatToStrDo(w, wartosc, separatorDziesietny);
    DopiszUtf8(cel, w);
}

void DopiszFormatFloat(QByteArray& cel, QStringView wzorzec, double wartosc, QChar separatorDziesietny,
                       QChar separatorTysiecy) {
    TWyjscie w;
    FormatFloatDo(w, wzorzec, wartosc, separatorDziesietny, separatorTysiecy);
    DopiszUtf8(cel, w);
}
