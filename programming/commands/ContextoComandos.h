#pragma once
#include "programming/commands/FilaProgramacoes.h"
#include "pbx/Numeracao.h"
#include "pbx/Pabx.h"

#include <QString>
#include <QtGlobal>
#include <functional>

// What every command builder works on: the live record, the working copy
// the editor and the web screens change, and the pending lists. With the web
// flag a builder queues on the web list and copies what it sent from the
// working copy into the live record, since on that road nobody presses "OK".
struct TContextoComandos {
    TRPabx& Pabx;
    TRProgramacoes& Edicao;
    TFilaProgramacoes& Fila;

    TRProgramacoes& Vivo() { return Pabx.Programacoes; }
    TNumeracao Numeracao() const { return TNumeracao(Pabx, Edicao); }

    // Packs Parametro under Codigo and queues it.
    void Armazena(quint8 Codigo, const QString& Parametro, const QString& Descricao, quint8 Web);
    // Queues a packet built byte by byte. A packet the queue did not take
    // ends the builder quietly (VekCancelamento; the queue has shown why), so
    // that it copies nothing into the live record.
    void ArmazenaPacote(quint8 Codigo, const QByteArray& Pacote, const QString& Descricao, quint8 Web);
};

namespace Comandos {

// What stands between a failure's text and the error that caused it.
inline const QString SufixoErro = QStringLiteral("\r\nErro: ");
// "%2.2d"
QString D2(int Valor);
// "Ativado" / "Desativado"
QString Ativado(bool Ligado);
// "Ativada" / "Desativada"
QString Ativada(bool Ligado);
// What the pending list shows in place of a password, key or token.
QString Oculto();
// Runs one builder: a failure is shown as Falha + the message and the
// builder ends normally, copying nothing further.
bool Efetua(const QString& Falha, const std::function<void()>& Corpo);

// The family of one-packet builders: Falha is the failure text before
// "\r\nErro: "; Parametro and Descricao read the working copy; Copia runs
// with the web flag only, after queuing, as Copia(live, working copy).
template <class P, class D, class K>
void Simples(TContextoComandos& C, quint8 Web, quint8 Codigo, const char* Falha, P Parametro, D Descricao,
             K Copia)
{
    Efetua(QString::fromUtf8(Falha) + SufixoErro, [&] {
        C.Armazena(Codigo, Parametro(), Descricao(), Web);
        if (Web)
            Copia(C.Vivo(), C.Edicao);
    });
}
}
