#pragma once
// Vek's real link over a pseudo-terminal to the simulated PBX, with the live
// terminal, the call log, its classification and rating.
#include "AmbienteTarifacao.h"
#include "BancoTeste.h"
#include "CanalPty.h"
#include "ComandosSimulador.h"
#include "DadosTarifacao.h"
#include "Espera.h"
#include "SimuladorPabx.h"

#include "billing/Tarifacao.h"
#include "billing/Tarifador.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "core/link/ComandosLink.h"
#include "core/link/ConfigRede.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"
#include "core/users/Usuario.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "programming/ProgramacoesEdicao.h"
#include "programming/model/ModeloPabx.h"
#include "terminal/Chamadas.h"
#include "terminal/ListaChamadas.h"
#include "terminal/ServicosChamada.h"
#include "terminal/classify/ClassificaChamada.h"
#include "terminal/live/AcoesTerminal.h"
#include "terminal/live/Ligacoes.h"
#include "terminal/live/Qor.h"
#include "terminal/live/TerminalAoVivo.h"

#include <QTest>
#include <QUdpSocket>

class TerminalPbxsim : public BancoParam {
protected:
    void SetUp() override
    {
        BancoParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mensagens = std::make_unique<ScriptedMessages>();
        tarifacao = std::make_unique<AmbienteTarifacao>();
        servicos = std::make_unique<ServicosChamadaScope>(TServicosChamada{});
        vek = std::make_unique<VekScope>(config.filePath(QStringLiteral("Vek.ini")));
        TVek& v = **vek;
        v.BaseDados = banco->pasta();
        v.TipoBackup = 0;
        v.ParSerial.TimeOut = 250;
        v.ParSerial.AutoReconecta = false;
        v.ParSerial.SincronizarHora = false;
        v.Codigo = 7;
        v.Ramal = 3;
        Clock::setSource([this] { return agora; });

        AtualizaTabelasBanco();
        AtualizaTabelaChamadas();
        CriaCenarioTarifacao();
        CopiaArquivosRegistro(banco->pasta());
        ImportaCnl(banco->pasta());
        IniciaTarifacao(banco->pasta());
        InstalaServicosClassificacao();
        preparaServicos();

        sim = std::make_unique<TSimuladorPabx>();
        pty = std::make_unique<TCanalPty>(*sim);
        comandos = std::make_unique<TComandosSimulador>(*sim);
        v.PabxIP = false;
        v.ParSerial.Port = pty->Caminho();
        v.ParSerial.BaudRate = 13;
        configRede = ConfigRede();
        ConfigRede().IPComputador = QStringLiteral("127.0.0.1");
        QUdpSocket s;
        s.bind(QHostAddress::AnyIPv4, 0);
        ConfigRede().PortaUDP = s.localPort();
        s.close();

        RecriaListaChamadas();
        IniciaTerminal();
        IniciaLigacoes();
        form = std::make_unique<TfrmComunicacao>();
        LigaTerminalComunicacao(*form);
        ligaComunicacao(*form);
        GanchosAcoes().SalvaEventoAcesso = [this](const TAcessoPorta& a) { acessos.append(a); };
        form->IniciaComunicacao();
        ASSERT_TRUE(SolicitaConexao());
        ESPERA_IGUAL(int(form->EstadoLink()), 2, 5000);
        // The PBX as its programming says: 4 trunks, 16 extensions, a door phone on extension 20.
        IniciaProgramacao(v.Pabx, 0x22);
        v.Pabx.Programacoes.fbNumTroncos = 4;
        v.Pabx.Programacoes.fwNumRamais = 32;
        v.Pabx.Programacoes.Porteiros[0].fwRamal = 20;
        v.Pabx.EstadoTerminal.Instalado = 1;
        ProgramacoesEdicao = v.Pabx.Programacoes;
        AtualizaTerminal();
    }

    void TearDown() override
    {
        GanchosAcoes() = {};
        form.reset();
        pty.reset();
        sim.reset();
        LiberaListaChamadas();
        LiberaTerminal();
        ConfigRede() = configRede;
        ProgramacoesEdicao = TRProgramacoes{};
        Clock::setSource({});
        vek.reset();
        servicos.reset();
        tarifacao.reset();
        mensagens.reset();
        BancoParam::TearDown();
    }

    // For a fixture that adds a subsystem: its services before the link
    // starts, and its handlers on the communication object.
    virtual void preparaServicos() {}
    virtual void ligaComunicacao(TfrmComunicacao&) {}

    void comando(const QString& linha)
    {
        const QStringList r = comandos->Executa(linha);
        ASSERT_FALSE(r.isEmpty());
        ASSERT_TRUE(r.last().startsWith(QStringLiteral("OK"))) << r.join('|').toStdString();
    }

    QDateTime agora{QDate(2024, 12, 11), QTime(10, 0)};
    QTemporaryDir config;
    std::unique_ptr<ScriptedMessages> mensagens;
    std::unique_ptr<AmbienteTarifacao> tarifacao;
    std::unique_ptr<ServicosChamadaScope> servicos;
    std::unique_ptr<VekScope> vek;
    std::unique_ptr<TSimuladorPabx> sim;
    std::unique_ptr<TCanalPty> pty;
    std::unique_ptr<TComandosSimulador> comandos;
    std::unique_ptr<TfrmComunicacao> form;
    TConfigRede configRede;
    QList<TAcessoPorta> acessos;
};

