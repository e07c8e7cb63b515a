#pragma once
// The simulated PBX on a pseudo-terminal, as `pbxsim --pty` plays it, and the
// station network on loopback with a UDP port of its own: what every test of
// Vek's real serial link starts from. The network settings come back when it
// goes.
#include "CanalPty.h"
#include "ComandosSimulador.h"
#include "Espera.h"
#include "SimuladorPabx.h"

#include "core/link/ComandosLink.h"
#include "core/link/ConfigRede.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"

#include <QHostAddress>
#include <QStringList>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <memory>

class PbxsimNaPty {
public:
    PbxsimNaPty()
        : configRede_(ConfigRede()), sim_(std::make_unique<TSimuladorPabx>()),
          pty_(std::make_unique<TCanalPty>(*sim_)), comandos_(std::make_unique<TComandosSimulador>(*sim_))
    {
        ConfigRede().IPComputador = QStringLiteral("127.0.0.1");
        ConfigRede().PortaUDP = PortaUdpLivre();
    }
    ~PbxsimNaPty()
    {
        comandos_.reset();
        pty_.reset();
        sim_.reset();
        ConfigRede() = configRede_;
    }
    PbxsimNaPty(const PbxsimNaPty&) = delete;
    PbxsimNaPty& operator=(const PbxsimNaPty&) = delete;

    TSimuladorPabx& Sim() { return *sim_; }
    TCanalPty& Pty() { return *pty_; }

    // A line of the simulator's console: its answer, the last line "OK...".
    QStringList Executa(const QString& Linha)
    {
        const QStringList r = comandos_->Executa(Linha);
        EXPECT_TRUE(!r.isEmpty() && r.last().startsWith(QStringLiteral("OK")))
            << Linha.toStdString() << ": " << r.join(QLatin1Char('|')).toStdString();
        return r;
    }

    // Settings of a link under test: no backup, no reconnection, no clock
    // sent a minute after connecting, a short answer timeout.
    static void AjustaLinkDeTeste(TVek& V, int TimeOut = 250)
    {
        V.TipoBackup = 0;
        V.ParSerial.TimeOut = TimeOut;
        V.ParSerial.AutoReconecta = false;
        V.ParSerial.SincronizarHora = false;
    }

    // Vek's serial port on the other side of the pty, at 115200.
    void ApontaVek(TVek& V) const
    {
        V.PabxIP = false;
        V.ParSerial.Port = pty_->Caminho();
        V.ParSerial.BaudRate = 13;
    }

    // Starts the link and asks for the connection, as the connect button
    // does, until the link says connected.
    static void Conecta(TfrmComunicacao& Form)
    {
        Form.IniciaComunicacao();
        ASSERT_TRUE(SolicitaConexao());
        ESPERA_IGUAL(int(Form.EstadoLink()), 2, 5000);
    }

    static quint16 PortaUdpLivre()
    {
        QUdpSocket s;
        s.bind(QHostAddress::AnyIPv4, 0);
        const quint16 p = s.localPort();
        s.close();
        return p;
    }

private:
    TConfigRede configRede_;
    std::unique_ptr<TSimuladorPabx> sim_;
    std::unique_ptr<TCanalPty> pty_;
    std::unique_ptr<TComandosSimulador> comandos_;
};
