#pragma once
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

// One field of the current row of a TXQuery or TXTable, read through typed
// getters that give the same answer on SQLite (which keeps dates and times as
// text) and on PostgreSQL. A NULL reads as empty text, 0, false or an invalid
// date or time. A value that cannot be read as the asked type throws VekError.
class TXField {
public:
    TXField(QString nome, QVariant valor) : nome_(std::move(nome)), valor_(std::move(valor)) {}

    const QString& name() const { return nome_; }
    const QVariant& value() const { return valor_; }
    bool isNull() const;

    QString asString() const;
    int asInteger() const;
    qint64 asLargeInt() const;
    double asFloat() const;
    bool asBoolean() const;
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const;
    QByteArray asBlob() const;

private:
    [[noreturn]] void recusa(const char* tipo) const;
    QString nome_;
    QVariant valor_;
};

// The ISO forms the database keeps as text, read by hand (Qt's format parser
// is slow for values read row by row): "yyyy-MM-dd" at the start of s, and
// "hh:mm", "hh:mm:ss" or "hh:mm:ss.f..." (any number of fraction digits).
// Anything else reads as an invalid date or time.
QDate DataIso(QStringView s);
QTime HoraIso(QStringView s);

// The form a value takes when it is bound, the same on both engines: dates as
// "yyyy-MM-dd", times as "hh:mm:ss.zzz", date-times as this machine's wall-clock
// time "yyyy-MM-ddThh:mm:ss.zzz". Other values pass unchanged.
QVariant ValorParaBanco(const QVariant& valor);
