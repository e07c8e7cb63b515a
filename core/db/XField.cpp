/*
 * Converts field values between Qt variants and the ISO text forms used on both engines.
 * Hand-written readers (DataIso, HoraIso) and writers (textoIso) handle dates and times;
 * ValorParaBanco puts every bound value into one form; TXField's getters read a value back as the
 * asked type. Each getter returns empty text, 0, false or an invalid value on NULL, and takes a
 * matching Qt type directly. Text is parsed through the ISO readers or Qt's number parsing, and
 * text that does not fit ends in recusa. asString reuses ValorParaBanco, so a date reads back in
 * the form it is bound, and asInteger and asBoolean build on asLargeInt.
 */
#include "core/db/XField.h"
#include "platform/VekError.h"

#include <cmath>
#include <limits>

namespace {

int tipo(const QVariant& v)
{
    return v.metaType().id();
}

// Both QString and QByteArray count as text, so a value held as bytes is also parsed as a number,
// date or time.
bool ehTexto(const QVariant& v)
{
    return tipo(v) == QMetaType::QString || tipo(v) == QMetaType::QByteArray;
}

// Hand-read ISO forms: the values SQLite hands back as text are read row by
// row, and Qt's format parser is slow for that.
bool digitos(QStringView s, qsizetype de, qsizetype n, int& valor)
{
    // A field running past the end fails instead of reading out of range: digitos on "2024-0" from
    // 5 for 2 fails, since 7 > 6.
    if (de + n > s.size())
        return false;
    valor = 0;
    for (qsizetype i = de; i < de + n; ++i) {
        const char16_t c = s[i].unicode();
        // Any other character, a sign or a space included, fails the whole field.
        if (c < u'0' || c > u'9')
            return false;
        valor = valor * 10 + (c - u'0');
    }
    return true;
}

// The ISO forms written by hand too: Qt formats them through a printf per
// value, which every bound date and time paid. Years Qt writes in another way
// (before 1 or after 9999) and invalid values are left to Qt.
void poeDigitos(char16_t*& p, int valor, int n)
{
    // Digits are written right to left, one per step, so padding comes for free: valor 7 with n 2
    // writes "07".
    for (int i = n - 1; i >= 0; --i, valor /= 10)
        p[i] = char16_t(u'0' + valor % 10);
    p += n;
}

bool escreveData(const QDate& d, char16_t*& p)
{
    int a = 0, m = 0, dia = 0;
    d.getDate(&a, &m, &dia);
    // False here makes textoIso return empty text, which tells ValorParaBanco to fall back on Qt's
    // formatting.
    if (a < 1 || a > 9999)
        return false;
    poeDigitos(p, a, 4);
    *p++ = u'-';
    poeDigitos(p, m, 2);
    *p++ = u'-';
    poeDigitos(p, dia, 2);
    return true;
}

void escreveHora(const QTime& h, char16_t*& p)
{
    poeDigitos(p, h.hour(), 2);
    *p++ = u':';
    poeDigitos(p, h.minute(), 2);
    *p++ = u':';
    poeDigitos(p, h.second(), 2);
    *p++ = u'.';
    // Milliseconds always take three digits: 9:05 and 40 ms writes "09:05:00.040".
    poeDigitos(p, h.msec(), 3);
}

QString textoIso(const QDate* d, const QTime* h)
{
    // The longest output, "yyyy-MM-ddThh:mm:ss.zzz", takes 23 units.
    char16_t buf[24];
    char16_t* p = buf;
    if (d && !escreveData(*d, p))
        return {};
    if (d && h)
        *p++ = u'T';
    if (h)
        escreveHora(*h, p);
    return QString(reinterpret_cast<const QChar*>(buf), p - buf);
}

} // namespace

QDate DataIso(QStringView s)
{
    int a = 0, m = 0, d = 0;
    // The size check comes first so that indices 4 and 7 are in range. Only the first 10
    // characters are read, and the callers check what follows. QDate rejects impossible values
    // such as month 13, which gives an invalid date.
    if (s.size() < 10 || s[4] != u'-' || s[7] != u'-' || !digitos(s, 0, 4, a) || !digitos(s, 5, 2, m)
        || !digitos(s, 8, 2, d))
        return {};
    return QDate(a, m, d);
}

QTime HoraIso(QStringView s)
{
    int h = 0, m = 0, seg = 0, ms = 0;
    if (s.size() < 5 || s[2] != u':' || !digitos(s, 0, 2, h) || !digitos(s, 3, 2, m))
        return {};
    // "hh:mm" has exactly 5 characters; anything longer must go on with ":ss".
    if (s.size() > 5) {
        if (s.size() < 8 || s[5] != u':' || !digitos(s, 6, 2, seg))
            return {};
        if (s.size() > 8) {
            // A dot with no digits after it, as in "12:00:00.", is rejected.
            if (s[8] != u'.' || s.size() == 9)
                return {};
            // The weight starts at 100 so that the first fraction digit counts hundreds of
            // milliseconds: ".5" gives 500 and ".123" gives 123. From the fourth digit on the
            // weight is 0, so ".1239" gives 123. Those digits must still be digits.
            int peso = 100;
            for (qsizetype i = 9; i < s.size(); ++i, peso /= 10) {
                int dig = 0;
                if (!digitos(s, i, 1, dig))
                    return {};
                ms += dig * peso;
            }
        }
    }
    // QTime rejects an hour of 24 or a minute of 60, which gives an invalid time.
    return QTime(h, m, seg, ms);
}

QVariant ValorParaBanco(const QVariant& valor)
{
    // A NULL passes unchanged, so it is bound as NULL and not as text.
    if (valor.isNull())
        return valor;
    switch (tipo(valor)) {
    case QMetaType::QDate: {
        const QDate d = valor.toDate();
        // An invalid date, or a year outside 1..9999, gives empty t and falls to Qt.
        if (const QString t = d.isValid() ? textoIso(&d, nullptr) : QString(); !t.isEmpty())
            return t;
        return d.toString(Qt::ISODate);
    }
    case QMetaType::QTime: {
        const QTime h = valor.toTime();
        return h.isValid() ? textoIso(nullptr, &h) : h.toString(Qt::ISODateWithMs);
    }
    case QMetaType::QDateTime: {
        // Local wall-clock time carries no offset in the ISO form.
        const QDateTime local = valor.toDateTime().toLocalTime();
        const QDate d = local.date();
        const QTime h = local.time();
        if (const QString t = local.isValid() ? textoIso(&d, &h) : QString(); !t.isEmpty())
            return t;
        return local.toString(Qt::ISODateWithMs);
    }
    default:
        return valor;
    }
}

bool TXField::isNull() const
{
    return valor_.isNull();
}

// Always throws, naming the value, the field and the asked type.
void TXField::recusa(const char* tipoPedido) const
{
    throw VekError(QStringLiteral("O valor \"%1\" do campo %2 não é %3.")
                       .arg(valor_.toString(), nome_, QString::fromUtf8(tipoPedido)));
}

QString TXField::asString() const
{
    if (isNull())
        return {};
    switch (tipo(valor_)) {
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return ValorParaBanco(valor_).toString();
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits print 0.1 as "0.1" and not with the binary tail that 17
        // digits show.
        return QString::number(valor_.toDouble(), 'g', 15);
    default:
        return valor_.toString();
    }
}

qint64 TXField::asLargeInt() const
{
    if (isNull())
        return 0;
    switch (tipo(valor_)) {
    case QMetaType::Bool:
        return valor_.toBool() ? 1 : 0;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = valor_.toDouble();
        // The 9.2e18 bound stays below qint64's maximum, so llround cannot overflow. NaN and
        // infinity are refused too. A fraction rounds half away from zero: 2.5 gives 3.
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
            recusa("um número inteiro");
        return qint64(std::llround(d));
    }
    default:
        break;
    }
    bool ok = false;
    if (ehTexto(valor_)) {
        const QString s = valor_.toString().trimmed();
        // Text is tried first as an integer, then as a whole double: "42" and "42.0" give 42,
        // "1e3" gives 1000, and "42.5" is refused.
        const qint64 n = s.toLongLong(&ok);
        if (ok)
            return n;
        const double d = s.toDouble(&ok);
        if (ok && std::isfinite(d) && std::fabs(d) < 9.2e18 && d == std::floor(d))
            return qint64(d);
        recusa("um número inteiro");
    }
    // Other types, such as int or qint64, go through QVariant's own conversion.
    const qint64 n = valor_.toLongLong(&ok);
    if (!ok)
        recusa("um número inteiro");
    return n;
}

int TXField::asInteger() const
{
    const qint64 n = asLargeInt();
    // The range is checked on the 64-bit value, so 3000000000 is refused here.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        recusa("um número inteiro de 32 bits");
    return int(n);
}

double TXField::asFloat() const
{
    if (isNull())
        return 0.0;
    bool ok = false;
    const double d = ehTexto(valor_) ? valor_.toString().trimmed().toDouble(&ok) : valor_.toDouble(&ok);
    if (!ok)
        recusa("um número");
    return d;
}

bool TXField::asBoolean() const
{
    if (isNull())
        return false;
    if (ehTexto(valor_)) {
        const QString s = valor_.toString().trimmed().toLower();
        // Compared after lowering: "T" and "True" are true, and empty text is false. Any other
        // word, such as "yes", is refused.
        if (s == u"1" || s == u"t" || s == u"true")
            return true;
        if (s == u"0" || s == u"f" || s == u"false" || s.isEmpty())
            return false;
        recusa("um valor lógico");
    }
    if (tipo(valor_) == QMetaType::Bool)
        return valor_.toBool();
    // Numbers go through asLargeInt: 0.4 rounds to 0 and reads false, and 7 reads true.
    return asLargeInt() != 0;
}

QDateTime TXField::asDateTime() const
{
    if (isNull())
        return {};
    switch (tipo(valor_)) {
    case QMetaType::QDateTime:
        // Local time, the same way ValorParaBanco writes a date-time.
        return valor_.toDateTime().toLocalTime();
    case QMetaType::QDate:
        return valor_.toDate().startOfDay();
    default:
        break;
    }
    if (!ehTexto(valor_))
        recusa("uma data e hora");
    const QString s = valor_.toString().trimmed();
    if (s.isEmpty())
        return {};
    const QDate d = DataIso(s);
    // After the date only 'T' or a space may start the time. An 11-character "yyyy-MM-ddT" passes
    // here, then fails in HoraIso on the empty time.
    if (!d.isValid() || (s.size() > 10 && s[10] != u'T' && s[10] != u' '))
        recusa("uma data e hora");
    // A date alone reads as the start of that day in local time.
    if (s.size() == 10)
        return d.startOfDay();
    const QTime t = HoraIso(QStringView(s).mid(11));
    if (!t.isValid())
        recusa("uma data e hora");
    return QDateTime(d, t);
}

QDate TXField::asDate() const
{
    if (isNull())
        return {};
    switch (tipo(valor_)) {
    case QMetaType::QDate:
        return valor_.toDate();
    case QMetaType::QDateTime:
        return valor_.toDateTime().toLocalTime().date();
    default:
        break;
    }
    if (!ehTexto(valor_))
        recusa("uma data");
    const QString s = valor_.toString().trimmed();
    if (s.isEmpty())
        return {};
    const QDate d = DataIso(s);
    // Only the separator is checked; whatever follows it is not read.
    if (!d.isValid() || (s.size() > 10 && s[10] != u'T' && s[10] != u' '))
        recusa("uma data");
    return d;
}

QTime TXField::asTime() const
{
    if (isNull())
        return {};
    switch (tipo(valor_)) {
    case QMetaType::QTime:
        return valor_.toTime();
    case QMetaType::QDateTime:
        return valor_.toDateTime().toLocalTime().time();
    default:
        break;
    }
    if (!ehTexto(valor_))
        recusa("uma hora");
    const QString s = valor_.toString().trimmed();
    if (s.isEmpty())
        return {};
    // Text longer than 10 characters with '-' at position 4 is taken as a date-time, and the time
    // is read from position 11. Otherwise the whole text is the time.
    const QTime t = HoraIso(s.size() > 10 && s.at(4) == u'-' ? QStringView(s).mid(11) : QStringView(s));
    if (!t.isValid())
        recusa("uma hora");
    return t;
}

QByteArray TXField::asBlob() const
{
    if (isNull())
        return {};
    if (tipo(valor_) == QMetaType::QByteArray)
        return valor_.toByteArray();
    // Any other value goes in as its text, in UTF-8.
    return valor_.toString().toUtf8();
}
