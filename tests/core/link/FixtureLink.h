#pragma once
#include "CanalRede.h"
#include "PbxsimNaPty.h"

#include "core/link/ComandosLink.h"
#include "core/link/ConfigRede.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"
#include "Espera.h"
#include "platform/Messages.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

// Vek's real link against the simulated PBX: settings on a throw-away file,
// the questions answered by the test, the simulator in the same process.
class FixtureLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta_.isValid());
        dadosAntes_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", pasta_.filePath(QStringLiteral("dados")).toLocal8Bit());
        vek_.emplace(pasta_.filePath(QStringLiteral("Vek.ini")));
        // The clock goes out a minute after connecting; tests that want it say so.
        PbxsimNaPty::AjustaLinkDeTeste(*Vek);
        Vek->Codigo = 7;
        Vek->Ramal = 0x0102;
        pbx_ = std::make_unique<PbxsimNaPty>();
        ConfigRede().TimeOutUDP = 300;
        ConfigRede().PausaEnvioUDP = 20;
    }

    void TearDown() override
    {
        form_.reset();
        canais_.clear();
        pbx_.reset();
        vek_.reset();
        qputenv("XDG_DATA_HOME", dadosAntes_);
    }

    TSimuladorPabx& Sim() { return pbx_->Sim(); }

    // Vek's serial port on the PBX's pseudo-terminal.
    TCanalPty& UsaPty()
    {
        pbx_->ApontaVek(*Vek);
        return pbx_->Pty();
    }

    // The PBX over UDP at 127.0.0.2 on a free port.
    TCanalUdp& UsaUdp()
    {
        const quint16 porta = PbxsimNaPty::PortaUdpLivre();
        auto c = std::make_unique<TCanalUdp>(Sim(), QHostAddress(QStringLiteral("127.0.0.2")), porta);
        TCanalUdp& udp = *c;
        canais_.push_back(std::move(c));
        Vek->PabxIP = true;
        Vek->UsarTCP = false;
        Vek->IPPabx = QStringLiteral("127.0.0.2");
        Vek->PortaPabx = porta;
        return udp;
    }

    // The PBX as a TCP server on loopback.
    TCanalTcp& UsaTcp()
    {
        auto c = std::make_unique<TCanalTcp>(Sim(), QHostAddress::LocalHost, 0);
        TCanalTcp& tcp = *c;
        canais_.push_back(std::move(c));
        Vek->PabxIP = true;
        Vek->UsarTCP = true;
        Vek->IPPabx = QStringLiteral("127.0.0.1");
        Vek->PortaPabxTCP = tcp.Porta();
        // The PBX's address is this computer's here: give the station another.
        ConfigRede().IPComputador = QStringLiteral("127.0.0.9");
        return tcp;
    }

    TfrmComunicacao& Form()
    {
        if (!form_) {
            ConfigRede().PortaUDP = PbxsimNaPty::PortaUdpLivre();
            form_ = std::make_unique<TfrmComunicacao>();
            // As in the program, the ticket reading asks for tickets once
            // connected: the tests take that frame as the sign the link is up.
            QObject::connect(form_.get(), &TfrmComunicacao::Conectado, form_.get(), [] { SolicitaBilhetes(); });
        }
        return *form_;
    }

    // Starts the link and asks for the connection, as the connect button does.
    void Conecta()
    {
        Form().IniciaComunicacao();
        if (!(Vek->PabxIP && Vek->UsarTCP)) {
            ASSERT_TRUE(SolicitaConexao());
        }
    }

    // Opcodes of the frames the simulator received, in order.
    std::vector<int> OpcodesRecebidos() const
    {
        std::vector<int> r;
        for (const QByteArray& q : pbx_->Sim().Recebidos)
            r.push_back(quint8(q[q[0] == char(0xFB) ? 3 : 2]));
        return r;
    }
    int Contagem(int Opcode) const
    {
        const auto v = OpcodesRecebidos();
        return int(std::count(v.begin(), v.end(), Opcode));
    }

    // The trace lines that hold a text.
    QStringList Linhas(const QString& Texto) const { return form_->LogComunicacao.filter(Texto); }

    static QByteArray Hex(const char* t) { return QByteArray::fromHex(t); }

    QTemporaryDir pasta_;
    QByteArray dadosAntes_;
    std::optional<VekScope> vek_;
    ScriptedMessages mensagens_;
    std::unique_ptr<PbxsimNaPty> pbx_;
    std::vector<std::unique_ptr<TCanalSimulador>> canais_;
    std::unique_ptr<TfrmComunicacao> form_;
};
