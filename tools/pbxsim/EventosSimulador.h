#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class TSimuladorPabx;

// Access and time-clock events as the PBX reports them, by name:
//
//   ev TIPO R [A] [VALOR]        push a live event (0x9A) at extension R
//                                (A the authorising extension, "-" none)
//   evbilhete TIPO R A VALOR DD/MM/AAAA HH:MM:SS
//                                store an event ticket, handed out at the next poll
//
// TIPO: tag (VALOR the tag number), codigo (VALOR the code typed), senha
// (a right password), senhaerro (a wrong one), porteiro (door phone, VALOR
// the digits), ronda, alarme (VALOR 1 on, 0 off), entrada, saida (punches,
// VALOR the user's code), porta (VALOR 1 open, 0 closed).

// Data of a live event frame (from byte 3). Throws std::invalid_argument.
QByteArray EventoSimulado(const QString& Tipo, quint16 Ramal, quint16 RamalA, const QString& Valor);
// Data of a stored event ticket (from byte 4, the count comes before it).
QByteArray BilheteEventoSimulado(const QString& Tipo, quint16 Ramal, quint16 RamalA, const QString& Valor,
                                 const QDateTime& Quando);
// Runs "ev" and "evbilhete"; false for another command.
bool ExecutaEventoSimulado(TSimuladorPabx& Simulador, const QStringList& Partes);
