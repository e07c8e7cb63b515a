#pragma once
#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QtGlobal>

// Small helpers used everywhere: packed digits of the PBX protocol, carrier
// names, time and text formats, key filters, file copying, the program folder
// and the command-line test. No state; nothing here touches the database or
// the link. Readers of outside bytes take the buffer's length and never read
// past it.

// PBX data ---------------------------------------------------------------

// Name of a carrier code held as two BCD digits ($21 "Embratel(21)").
QString NomeOperadora(quint8 Codigo);
// Dial text of packed digits: two a byte, high nibble first; '*' is $B, '#' $C.
// Stops before a byte of $F0 or more, after a high nibble followed by $F, after
// 41 bytes or at the end of the buffer.
QString BcdParaTexto(const quint8* Dados, qsizetype Tamanho);
QString BcdParaTexto(const QByteArray& Dados);
// The dial characters of a number: 1-9, '*', '#', and '0' unless first; the
// character after each '=' is skipped.
QString LimpaNumero(const QString& Texto);
// Bit Bit of a bit map, most significant bit first; false beyond the buffer.
bool BitLigado(quint8 Bit, const quint8* Dados, qsizetype Tamanho);
bool BitLigado(quint8 Bit, const QByteArray& Dados);
// Bytes before the first $FF end mark, at most 1001 (and at most Tamanho).
int TamanhoPacote(const quint8* Dados, qsizetype Tamanho);
int TamanhoPacote(const QByteArray& Dados);

// Time and text -------------------------------------------------------------

// Now as "hh:mm:ss:zzz" (heads the communication trace lines).
QString HoraAtualTexto();
// The time part of Valor by mode: 0 "zz", 1 "zzz", 2 "s:zzz", 3 "ss:zzz",
// 4 "m:ss", 5 "mm:ss", 6 "h:mm", 7 "hh:mm", 8 "hh:mm:ss", 9 "hh:mm:ss:zzz";
// empty for any other mode.
QString FormataTempo(int Modo, const QTime& Valor);
QString FormataTempo(int Modo, const QDateTime& Valor);
// Now as "yyyyMMdd_hhmmss" (names backup folders).
QString CarimboDataHora();
// Milliseconds from Inicio to Fim, times of day; a period that passes midnight
// counts through it (23:00 to 01:00 is two hours).
qint64 DiferencaHoras(const QTime& Inicio, const QTime& Fim);
// Texto cut or padded with blanks on the right to Tamanho characters.
QString FormataTexto(int Tamanho, const QString& Texto);
// A-Z and the accented capitals ÁÂÃÀÉÊÍÓÔÕÚÜÛÇÑ to lower case; nothing else.
QString MinusculaTexto(const QString& Texto);
// "  SÃO PAULO" -> "São Paulo": lower case, leading blanks removed, first
// letter and each letter after a blank capital (a-z only; not the last character).
QString CapitalizaTexto(const QString& Texto);
// Every Procurado (one character) replaced by the first character of Novo,
// or deleted when Novo is empty.
QString TrocaCaractere(const QString& Procurado, const QString& Novo, const QString& Texto);
// Every Procurado, ignoring case, replaced by Novo.
QString SubstituiTexto(const QString& Procurado, const QString& Novo, const QString& Texto);
// Texto's first line break removed, then split at each Separador into Lista
// (cleared first): an empty piece between two separators counts, an empty
// last piece does not.
void SeparaTexto(const QString& Texto, QChar Separador, QStringList& Lista);
// A CPF or CNPJ typed with its mask as a number; -1 when empty, an empty mask
// or no number.
qint64 CpfCnpjParaNumero(const QString& Texto);
inline bool IntParaBool(int Valor) { return Valor > 0; }
inline int BoolParaInt(quint8 Valor) { return Valor == 1 ? 1 : 0; }
inline bool ValorVerdadeiro(int Valor) { return (Valor & 0xFF) != 0; }
inline bool EhDigito(QChar C) { return C >= QLatin1Char('0') && C <= QLatin1Char('9'); }

// Key filters: each answers the key, or QChar() (code 0) when it is dropped.

// Digits, backspace, tab, Enter, Esc.
QChar FiltraTeclaNumerica(QChar Tecla);
// Codes 1 to 47 only (control keys, blank and up to '/').
QChar FiltraTeclaControle(QChar Tecla);
// Drops the symbols !"#$%&()*+,-./:;<=>?@[\]^_`{|}~§¨ª°´º; the apostrophe,
// letters, digits, blank, accented letters and control keys pass.
QChar FiltraTeclaSimbolos(QChar Tecla);

// Files and environment -----------------------------------------------------

// The folder of the running program, ending in '/'.
QString PastaPrograma();
// A folder of this user only for the program's temporary files, ending in
// '/'; empty when it cannot be had.
QString PastaTemporaria();
// With a mask: every file matching Mascara in the folder Origem is copied into
// the folder Destino, overwriting. Without: the file Origem to the file Destino.
// Each failure shows "Erro ao copiar " + source + " para " + target and makes
// the result false; the other files are still copied. Nothing to copy is a
// failure too.
bool CopiaArquivos(const QString& Origem, const QString& Destino, const QString& Mascara = {});
// The file Origem to the file Destino, which is replaced whole or not at all:
// a failed copy throws VekError with the reason and leaves Destino as it was.
// MantemPermissoes: Destino gets Origem's permissions before any byte is in it.
void CopiaArquivo(const QString& Origem, const QString& Destino, bool MantemPermissoes = false);
// Texto occurs (case-sensitive, as a part) in an argument of the running
// program, parameter 0 (its own path) included.
bool TemParametro(const QString& Texto);
bool TemParametro(const QString& Texto, const QStringList& Parametros);
