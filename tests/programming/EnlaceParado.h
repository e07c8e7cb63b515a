#pragma once
// A PBX link that does nothing: the windows read its state and, for the
// maintenance tools, what it was asked to do.
#include "programming/EnvioProgramacoes.h"

class EnlaceParado : public TEnlaceProgramacao {
public:
    quint8 estado = 0;
    bool serial = false;
    int finalizacoes = 0;
    int inicios = 0;
    int alternancias = 0;
    int desconectadosMostrados = 0;
    quint8 EstadoLink() const override { return estado; }
    void IniciaComunicacao() override { ++inicios; }
    void FinalizaComunicacao() override { ++finalizacoes; }
    bool EnviaProgramacao(const QByteArray&, quint8) override { return true; }
    bool ReiniciaPabx() override { return true; }
    bool CancelaProgramacao() override { return true; }
    bool SolicitaProgramacoes() override { return true; }
    bool PabxIP() const override { return false; }
    bool SerialAberta() const override { return serial; }
    void ReabreSerial() override {}
    bool AguardandoSerial() const override { return false; }
    // As the main window's toggle: a stopped link connects.
    void AlternaConexao() override
    {
        ++alternancias;
        estado = estado == 0 ? 2 : 0;
    }
    void MostraDesconectado() override { ++desconectadosMostrados; }
};
