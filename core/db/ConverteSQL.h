#pragma once
#include <QString>

// The one hook every SQL text passes through before it runs (TXQuery does it
// for its callers). It returns the text unchanged: statements are written in
// the SQL that SQLite and PostgreSQL share, with values bound as parameters.
// A translation for another engine would go here.
QString ConverteSQL(const QString& SQL);

// A number as an SQL decimal literal: five decimals, '.' as the point, no
// grouping, whatever the locale (12.5 -> "12.50000"). Empty text when the
// value has no such form (NaN, infinity). Values from outside are bound,
// not formatted; this serves SQL the program writes itself.
QString FloatParaSQL(double Valor);

// A table, column or index name checked before it goes into SQL text (names
// cannot be bound): a letter or '_' followed by letters, digits or '_', at
// most 63 characters. Throws VekError otherwise; returns the name.
QString NomeSQL(const QString& nome);

// Text made literal inside a LIKE pattern: '!', '%' and '_' get the escape
// mark '!'. The pattern goes with LikeEscape after it: "X LIKE :p" + LikeEscape.
QString EscapaLike(const QString& texto);
inline constexpr const char* LikeEscape = " ESCAPE '!'";
