/*
 * Keeps registry-style values in an INI file through QSettings: a key path and value name become
 * one slash-separated INI key, found case-insensitively so a stored spelling is reused on write.
 * Integers carry a "dword:" mark, texts that look like a mark carry "text:", and binary values and
 * date-times are byte arrays, so each reader can refuse a value of another type. The constructor
 * parses the whole file first, setting a damaged one aside or falling back to memory only; nothing
 * reaches disk before sync().
 */
#include "Registry.h"
#include "VekError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {
const QString kDword = QStringLiteral("dword:");
const QString kText = QStringLiteral("text:");

// Turns "\A\B\" into "A/B"; a path of only separators becomes empty.
QString normalisedPath(const QString& key)
{
    QString p = key;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (p.startsWith(QLatin1Char('/')))
        p.remove(0, 1);
    while (p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

VekError missing(const QString& key, const QString& name)
{
    return VekError(QStringLiteral("Valor \"%1\" não encontrado na chave \"%2\".").arg(name, key));
}

VekError wrongType(const QString& name)
{
    return VekError(QStringLiteral("Tipo de dado inválido para o valor \"%1\".").arg(name));
}

using Valores = std::vector<std::pair<QString, QVariant>>;

// Reading every key makes QSettings parse every section, so its status then reflects the whole
// file.
Valores valoresDe(QSettings& settings)
{
    Valores r;
    for (const QString& k : settings.allKeys())
        r.emplace_back(k, settings.value(k));
    return r;
}

// A fresh settings object on the file holding exactly these values.
std::unique_ptr<QSettings> settingsCom(const QString& file, const Valores& valores)
{
    auto s = std::make_unique<QSettings>(file, QSettings::IniFormat);
    // Cleared first, so anything else the file held is dropped from this object.
    s->clear();
    for (const auto& [k, v] : valores)
        s->setValue(k, v);
    return s;
}
} // namespace

Registry::Registry(const QString& iniFile)
    : file_(QFileInfo(iniFile.isEmpty() ? defaultFile() : iniFile).absoluteFilePath())
{
    // A path that is no file (a folder, a pipe, a device) is not opened: a
    // pipe would block the read. Nothing is read from it nor written over it;
    // the values live in memory only (a settings object without a file).
    const QFileInfo info(file_);
    // A folder or special file gets a QSettings with no file name and unreadable_ set, so
    // requireFile makes every sync() throw.
    if (info.exists() && !info.isFile()) {
        unreadable_ = info.isDir() ? QStringLiteral("\"%1\" é uma pasta, não um arquivo").arg(file_)
                                   : QStringLiteral("\"%1\" não é um arquivo comum").arg(file_);
        settings_ = std::make_unique<QSettings>(QString(), QSettings::IniFormat);
        return;
    }
    settings_ = std::make_unique<QSettings>(file_, QSettings::IniFormat);
    // Sections are parsed when first read: all of them now, so that a damaged
    // file is known before anything is written over it.
    const Valores readable = valoresDe(*settings_);
    // A file that exists but cannot be read is treated the same way: memory only, unreadable_ set.
    if (settings_->status() == QSettings::AccessError && info.exists()) {
        unreadable_ = QStringLiteral("\"%1\" não pôde ser lido").arg(file_);
        settings_ = std::make_unique<QSettings>(QString(), QSettings::IniFormat);
        return;
    }
    // Any status but a format error keeps the file as opened.
    if (settings_->status() != QSettings::FormatError)
        return;
    // The file goes aside for the user to look at; what could be read of it
    // carries on in a fresh file, whose saves then report their own outcome.
    const QString file = settings_->fileName();
    settings_.reset();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString aside = file + QStringLiteral(".ilegivel-") + stamp;
    // The stamped name gets "-2", "-3" and so on until it is free, so an earlier set-aside file is
    // never replaced.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = file + QStringLiteral(".ilegivel-") + stamp + QLatin1Char('-') + QString::number(n);
    // When the rename fails setAside_ stays empty and the new object still names the original
    // path, so the next sync() writes the readable values there.
    if (QFile::rename(file, aside))
        setAside_ = aside;
    settings_ = settingsCom(file, readable);
}

Registry::~Registry() = default;

QString Registry::defaultFile()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Norlit/Vek.ini");
}

QString Registry::fileName() const { return file_; }

void Registry::requireFile() const
{
    if (!unreadable_.isEmpty())
        throw VekError(QStringLiteral("O arquivo de configurações %1: nada foi gravado nele.").arg(unreadable_));
}

QString Registry::mapKey(const QString& key, const QString& name)
{
    const QString path = normalisedPath(key);
    // ("\A\B\", "X") gives "A/B/X"; an empty or all-separator path gives just "X".
    return path.isEmpty() ? name : path + QLatin1Char('/') + name;
}

std::optional<QString> Registry::storedKey(const QString& wanted) const
{
    // Exact spelling first, then the first key in allKeys() order that matches ignoring case, by a
    // linear scan.
    if (settings_->contains(wanted))
        return wanted;
    const QStringList keys = settings_->allKeys();
    for (const QString& k : keys)
        if (k.compare(wanted, Qt::CaseInsensitive) == 0)
            return k;
    return std::nullopt;
}

QString Registry::storedGroupPrefix(const QString& key) const
{
    // The stored spelling of a key path, taken from any value under it.
    const QString wanted = normalisedPath(key) + QLatin1Char('/');
    const QStringList keys = settings_->allKeys();
    for (const QString& k : keys)
        if (k.size() > wanted.size() && k.left(wanted.size()).compare(wanted, Qt::CaseInsensitive) == 0)
            return k.left(wanted.size());
    return {};
}

QString Registry::keyForWrite(const QString& key, const QString& name) const
{
    const QString wanted = mapKey(key, name);
    // An existing value, in any spelling, is overwritten under its stored key rather than
    // duplicated.
    if (auto existing = storedKey(wanted))
        return *existing;
    // Reuse the stored spelling of every level of the path.
    QString path;
    // Each level reuses a stored spelling: with "Soft/Par/A" stored, ("SOFT\PAR\Novo", "X")
    // becomes "Soft/Par/Novo/X".
    for (const QString& segment : normalisedPath(key).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString candidate = path.isEmpty() ? segment : path + QLatin1Char('/') + segment;
        const QString stored = storedGroupPrefix(candidate);
        path = stored.isEmpty() ? candidate : stored.chopped(1);
    }
    return path.isEmpty() ? name : path + QLatin1Char('/') + name;
}

bool Registry::keyExists(const QString& key) const
{
    // A key exists only while some value lies below it.
    return !storedGroupPrefix(key).isEmpty();
}

bool Registry::valueExists(const QString& key, const QString& name) const
{
    return storedKey(mapKey(key, name)).has_value();
}

QStringList Registry::valueNames(const QString& key) const
{
    const QString prefix = normalisedPath(key) + QLatin1Char('/');
    QStringList names;
    for (const QString& k : settings_->allKeys()) {
        // Direct values only: with "K/A" and "K/S/B" stored, key "K" lists just "A".
        if (k.size() > prefix.size() && k.left(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0) {
            const QString rest = k.mid(prefix.size());
            if (!rest.contains(QLatin1Char('/')))
                names << rest;
        }
    }
    return names;
}

QStringList Registry::subKeys(const QString& key) const
{
    const QString prefix = normalisedPath(key) + QLatin1Char('/');
    QStringList names;
    for (const QString& k : settings_->allKeys()) {
        if (k.size() > prefix.size() && k.left(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0) {
            const QString rest = k.mid(prefix.size());
            const int slash = rest.indexOf(QLatin1Char('/'));
            if (slash > 0) {
                const QString sub = rest.left(slash);
                bool seen = false;
                for (const QString& n : names)
                    seen = seen || n.compare(sub, Qt::CaseInsensitive) == 0;
                if (!seen)
                    names << sub;
            }
        }
    }
    return names;
}

int Registry::readInteger(const QString& key, const QString& name) const
{
    const auto k = storedKey(mapKey(key, name));
    if (!k)
        throw missing(key, name);
    const QVariant v = settings_->value(*k);
    // Checks run in order: missing, binary, "text:" mark; then the "dword:" mark is dropped, so an
    // unmarked number such as "12" is read as well.
    if (v.typeId() == QMetaType::QByteArray)
        throw wrongType(name);
    QString s = v.toString();
    if (s.startsWith(kText))
        throw wrongType(name);
    if (s.startsWith(kDword))
        s = s.mid(kDword.size());
    bool ok = false;
    const qlonglong n = s.trimmed().toLongLong(&ok);
    // A DWORD holds 32 bits; values written as unsigned read back as Integer.
    if (!ok || n < INT32_MIN || n > UINT32_MAX)
        throw wrongType(name);
    return static_cast<int>(static_cast<qint32>(static_cast<quint32>(n)));
}

QString Registry::readString(const QString& key, const QString& name) const
{
    const auto k = storedKey(mapKey(key, name));
    if (!k)
        throw missing(key, name);
    const QVariant v = settings_->value(*k);
    if (v.typeId() == QMetaType::QByteArray)
        throw wrongType(name);
    // A list is what QSettings makes of a text with commas in it.
    QString s = v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(',')) : v.toString();
    if (s.startsWith(kDword))
        throw wrongType(name);
    // Only one mark is removed: "text:dword:5" reads as "dword:5".
    if (s.startsWith(kText))
        s = s.mid(kText.size());
    return s;
}

bool Registry::readBool(const QString& key, const QString& name) const
{
    // Only positive values are true: 0 and negatives are false, and "dword:4294967295" reads as
    // -1, hence false.
    return readInteger(key, name) > 0;
}

QByteArray Registry::readBinary(const QString& key, const QString& name) const
{
    const auto k = storedKey(mapKey(key, name));
    if (!k)
        throw missing(key, name);
    const QVariant v = settings_->value(*k);
    if (v.typeId() != QMetaType::QByteArray)
        throw wrongType(name);
    return v.toByteArray();
}

QDateTime Registry::readDateTime(const QString& key, const QString& name) const
{
    const QByteArray raw = readBinary(key, name);
    // Exactly 8 bytes, read as a little-endian IEEE double; NaN and infinities are refused too.
    if (raw.size() != 8)
        throw wrongType(name);
    double d;
    const quint64 bits = qFromLittleEndian<quint64>(raw.constData());
    std::memcpy(&d, &bits, sizeof d);
    if (!std::isfinite(d))
        throw wrongType(name);
    return fromDelphiDateTime(d);
}

void Registry::writeInteger(const QString& key, const QString& name, int value)
{
    // -1 is stored as "dword:-1", which readInteger reads back unchanged.
    settings_->setValue(keyForWrite(key, name), kDword + QString::number(value));
}

void Registry::writeString(const QString& key, const QString& name, const QString& value)
{
    // A text that looks like one of our type marks keeps its own mark.
    const bool ambiguous = value.startsWith(kDword) || value.startsWith(kText);
    // "dword:5" is stored as "text:dword:5", so readString returns it intact and readInteger
    // refuses it.
    settings_->setValue(keyForWrite(key, name), ambiguous ? kText + value : value);
}

void Registry::writeBool(const QString& key, const QString& name, bool value)
{
    writeInteger(key, name, value ? 1 : 0);
}

void Registry::writeBinary(const QString& key, const QString& name, const QByteArray& value)
{
    settings_->setValue(keyForWrite(key, name), value);
}

void Registry::writeDateTime(const QString& key, const QString& name, const QDateTime& value)
{
    const double d = toDelphiDateTime(value);
    quint64 bits;
    std::memcpy(&bits, &d, sizeof d);
    QByteArray raw(8, '\0');
    // The same little-endian 8-byte layout readDateTime expects, so a value round-trips.
    qToLittleEndian<quint64>(bits, raw.data());
    writeBinary(key, name, raw);
}

void Registry::deleteValue(const QString& key, const QString& name)
{
    // A missing value is no error.
    if (auto k = storedKey(mapKey(key, name)))
        settings_->remove(*k);
}

void Registry::deleteKey(const QString& key)
{
    const QString prefix = storedGroupPrefix(key);
    if (!prefix.isEmpty())
        settings_->remove(prefix.left(prefix.size() - 1));
}

void Registry::sync()
{
    // A memory-only registry throws here, before anything touches the path.
    requireFile();
    // QSettings keeps the first error for good: after a failed save, a fresh
    // object with the same values reports what the next save really does.
    if (settings_->status() != QSettings::NoError)
        settings_ = settingsCom(settings_->fileName(), valoresDe(*settings_));
    settings_->sync();
    if (settings_->status() != QSettings::NoError)
        throw VekError(QStringLiteral("Não foi possível gravar o arquivo de configurações \"%1\".").arg(fileName()));
}

double Registry::toDelphiDateTime(const QDateTime& dt)
{
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    // Local wall-clock date and time are used: two days after the epoch at 18:00 gives 2 + 0.75 =
    // 2.75.
    const QDateTime local = dt.toLocalTime();
    const QDateTime naive(local.date(), local.time());
    const qint64 days = epoch.date().daysTo(naive.date());
    const double frac = naive.time().msecsSinceStartOfDay() / 86400000.0;
    // Delphi keeps the fraction's sign apart from the day for dates before 1899.
    return days >= 0 ? days + frac : days - frac;
}

QDateTime Registry::fromDelphiDateTime(double value)
{
    // Reverses that split: -1.25 gives whole -1 and fraction 0.25, one day before the epoch at
    // 06:00, in local time.
    const double whole = std::trunc(value);
    const double frac = std::fabs(value - whole);
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
    // A fraction that rounds to a full day carries over to the next day through addMSecs.
    const int ms = static_cast<int>(std::llround(frac * 86400000.0));
    return QDateTime(date, QTime(0, 0)).addMSecs(ms);
}
