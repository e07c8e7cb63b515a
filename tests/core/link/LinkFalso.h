#pragma once
#include "core/link/Comunicacao.h"
#include "core/link/ControleLink.h"

#include <QByteArray>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

// The owner of a link, played by the test: link state, settings and a router
// that keeps what it was given.
class ControleFalso : public TControleLink {
public:
    quint8 estado = 2;
    bool modoEscuta = false;
    bool autoReconecta = false;
    int timeOut = 60000;
    int alternacoes = 0;
    std::vector<QByteArray> despachados;
    std::function<void(TBuffer&)> aoDespachar;
    // The numbers of the frames the link wrote, a number for each write.
    std::vector<quint64> escritos;

    quint8 EstadoLink() const override { return estado; }
    void AtualizaEstado(quint8 e) override { estado = e; }
    void SinalizaTX() override {}
    void SinalizaRX() override {}
    void DespachaBuffer(TComunicacao&, TBuffer& b) override
    {
        despachados.push_back(b.Quadro());
        if (aoDespachar)
            aoDespachar(b);
    }
    void QuadroEscrito(TComunicacao&, const TBuffer& b) override { escritos.push_back(b.Numero); }
    void AlternaConexao() override { ++alternacoes; }
    bool ModoEscuta() const override { return modoEscuta; }
    bool AutoReconecta() const override { return autoReconecta; }
    int TimeOutSerial() const override { return timeOut; }
};

// A link whose port is a list: what was written, and a trace of "kind:bytes".
// The test reports the end of each write itself (TerminaEscrita).
class LinkFalso : public TComunicacao {
public:
    explicit LinkFalso(ControleFalso& c) : TComunicacao(c), controle(c)
    {
        timer.setSingleShot(true);
        tmTimeOut = &timer;
        LogComunicacao = &log;
    }

    void EnviaDadosPelaPorta(TBuffer& b) override
    {
        TComunicacao::EnviaDadosPelaPorta(b);
        escritos.push_back(b.Quadro());
    }
    void RegistraLog(const TBuffer* b, quint8 tipo) override
    {
        TComunicacao::RegistraLog(b, tipo);
        AdicionaLinhaLog(QString::number(tipo) + QLatin1Char(':') + (b ? TextoBytes(*b) : QString()));
    }
    void TerminaEscrita() { AposEnviarBuffer(); }
    int IntervaloTimeOut() const override { return controle.timeOut; }

    ControleFalso& controle;
    QTimer timer;
    QStringList log;
    std::vector<QByteArray> escritos;
};
