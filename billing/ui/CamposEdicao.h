#pragma once
#include <QDate>
#include <QString>
#include <QTime>

class QGridLayout;
class QLineEdit;
class QWidget;

// The plain edits of the billing editors and the values typed into them.

// Typing stops at `tamanho` characters; a longer stored text shows whole.
QLineEdit* CampoTexto(QWidget* pai, int tamanho);
// "Rotulo" in column 0 of `linha`, the control in column 1.
void LinhaRotulada(QGridLayout* grade, int linha, const QString& rotulo, QWidget* controle);

QString TextoData(const QDate& d);     // dd/MM/yyyy, empty when null
QString TextoHora(const QTime& t);     // HH:mm:ss, empty when null or midnight (a duration of 0)
QString TextoHoraDoDia(const QTime& t); // HH:mm:ss, midnight included; empty when null
QString TextoPreco(double v);          // "12,50", "0,00" for 0
QString TextoValor(double v);          // "12,50", empty for 0

// The typed values; empty gives null or 0. A text that is no such value
// throws "O valor do campo <nome> ..." (the shared field check's words).
QDate LeData(const QString& nome, const QString& texto);
QTime LeHora(const QString& nome, const QString& texto);
// Decimal comma or point; no negatives.
double LeValor(const QString& nome, const QString& texto);
// 0 to `maximo`.
int LeInteiro(const QString& nome, const QString& texto, int maximo);
