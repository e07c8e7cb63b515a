#pragma once
#include "platform/Messages.h"
#include "programming/commands/ContextoComandos.h"
#include "pbx/ModeloPabx.h"

#include <QList>
#include <memory>

// A queue that keeps what the builders hand it.
class TFilaTeste : public TFilaProgramacoes {
public:
    struct Entrada {
        quint8 Codigo;
        QByteArray Pacote;
        QString Descricao;
        bool Web;
    };
    QList<Entrada> Entradas;
    // Takes nothing, as the program's lists do for a user without the right.
    bool Recusa = false;

    bool ArmazenaProgramacao(quint8 Codigo, const QByteArray& Pacote, const QString& Descricao, bool Web) override
    {
        if (Recusa)
            return false;
        Entradas.append({Codigo, Pacote, Descricao, Web});
        return true;
    }
    int QuantidadeDesktop() const override
    {
        int n = 0;
        for (const Entrada& e : Entradas)
            n += e.Web ? 0 : 1;
        return n;
    }
    void LimpaDesktop() override
    {
        Entradas.removeIf([](const Entrada& e) { return !e.Web; });
    }
    void RemoveCodigoDesktop(quint8 Codigo) override
    {
        Entradas.removeIf([&](const Entrada& e) { return !e.Web && e.Codigo == Codigo; });
    }
    QStringList Hex() const
    {
        QStringList l;
        for (const Entrada& e : Entradas)
            l << QString::fromLatin1(e.Pacote.toHex().toUpper());
        return l;
    }
    QStringList Descricoes() const
    {
        QStringList l;
        for (const Entrada& e : Entradas)
            l << e.Descricao;
        return l;
    }
};

// A PBX of a model at its factory programming, the working copy equal to it,
// an empty queue and scripted message boxes.
struct TCenario {
    explicit TCenario(quint8 Modelo = 0x23)
    {
        IniciaProgramacao(*Pabx, Modelo);
        *Edicao = Pabx->Programacoes;
    }
    std::unique_ptr<TRPabx> Pabx = std::make_unique<TRPabx>();
    std::unique_ptr<TRProgramacoes> Edicao = std::make_unique<TRProgramacoes>();
    TFilaTeste Fila;
    ScriptedMessages Mensagens;
    TContextoComandos C{*Pabx, *Edicao, Fila};

    TRProgramacoes& E() { return *Edicao; }
    TRProgramacoes& V() { return Pabx->Programacoes; }
};

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// One row of a builder table: prepare the working copy, run the builder,
// compare every queued packet (hex) and description, in order.
struct TCasoComando {
    const char* Nome;
    std::function<void(TRProgramacoes&)> Prepara;
    std::function<void(TContextoComandos&)> Constroi;
    QStringList Pacotes;
    QStringList Descricoes;
};

inline void ConfereCasos(const std::vector<TCasoComando>& Casos, quint8 Modelo = 0x23)
{
    for (const TCasoComando& caso : Casos) {
        SCOPED_TRACE(caso.Nome);
        TCenario c(Modelo);
        if (caso.Prepara)
            caso.Prepara(c.E());
        caso.Constroi(c.C);
        EXPECT_EQ(c.Fila.Hex(), caso.Pacotes);
        EXPECT_EQ(c.Fila.Descricoes(), caso.Descricoes);
        EXPECT_TRUE(c.Mensagens.texts().isEmpty()) << c.Mensagens.last().toStdString();
    }
}
