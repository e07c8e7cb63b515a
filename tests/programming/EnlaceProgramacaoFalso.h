#pragma once
#include "programming/EnvioProgramacoes.h"

#include <QByteArray>
#include <QList>
#include <utility>

// A programming link that records what it is asked to do.
class EnlaceProgramacaoFalso : public TEnlaceProgramacao {
public:
    quint8 estado = 2;   // connected
    bool ip = false;
    bool serialAberta = true;
    bool aguardandoSerial = false;
    bool naFila = false;   // the packet last sent still in the link's queue
    // How often the link writes each packet queued (its repeats included),
    // and its writes since they were last cleared.
    int escritasPorPacote = 1;
    int escritas = 0;
    QList<std::pair<quint8, QByteArray>> enviados;
    int reinicios = 0, cancelamentos = 0, solicitacoes = 0, reaberturas = 0, alternancias = 0;
    int inicios = 0, finalizacoes = 0;

    quint8 EstadoLink() const override { return estado; }
    void IniciaComunicacao() override { ++inicios; }
    void FinalizaComunicacao() override { ++finalizacoes; }
    bool EnviaProgramacao(const QByteArray& p, quint8 op) override
    {
        enviados.append({op, p});
        escritas += escritasPorPacote;
        return true;
    }
    int Escritas() const override { return escritas; }
    void ZeraEscritas() override { escritas = 0; }
    bool ReiniciaPabx() override { return ++reinicios; }
    bool CancelaProgramacao() override { return ++cancelamentos; }
    bool SolicitaProgramacoes() override { return ++solicitacoes; }
    bool PabxIP() const override { return ip; }
    bool SerialAberta() const override { return serialAberta; }
    void ReabreSerial() override { ++reaberturas; }
    bool AguardandoSerial() const override { return aguardandoSerial; }
    void AlternaConexao() override { ++alternancias; }
    bool PacoteNaFila() const override { return naFila; }
    // Frames lost to a wrong checksum: their first bytes, in order.
    QList<QByteArray> danificados;
    quint64 QuadrosDanificados() const override { return quint64(danificados.size()); }
    std::map<quint16, quint64> DanificadosPorTipo() const override
    {
        std::map<quint16, quint64> porTipo;
        for (const QByteArray& q : danificados)
            if (q.size() >= 4)
                ++porTipo[quint16(quint8(q[2]) << 8 | quint8(q[3]))];
        return porTipo;
    }
    // Dump blocks received whole.
    quint64 blocos = 0;
    quint64 BlocosRecebidos() const override { return blocos; }
};
