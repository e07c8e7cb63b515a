/*
 * A base test fixture that builds the full live environment around one simulated PBX: a test
 * database, billing tables and rating, call services, a per-test Vek configuration, the
 * pseudo-terminal link and the communication form. SetUp prepares tables and services first, then
 * starts the PBX simulator, the call list and the terminal, and connects last, so every handler is
 * in place before the first frame arrives. Subclasses add a subsystem through preparaServicos and
 * ligaComunicacao. Tests drive the PBX with comando and move time by changing agora. TearDown
 * releases the pieces in roughly reverse order.
 */
#pragma once
// Vek's real link over a pseudo-terminal to the simulated PBX, with the live
// terminal, the call log, its classification and rating.
#include "AmbienteTarifacao.h"
#include "BancoTeste.h"
#include "DadosTarifacao.h"
#include "PbxsimNaPty.h"

#include "billing/Tarifacao.h"
#include "billing/Tarifador.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "core/link/ComandosLink.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"
#include "core/users/Usuario.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "programming/ProgramacoesEdicao.h"
#include "pbx/ModeloPabx.h"
#include "calls/Chamadas.h"
#include "calls/ListaChamadas.h"
#include "calls/ServicosChamada.h"
#include "billing/classify/ClassificaChamada.h"
#include "terminal/live/AcoesTerminal.h"
#include "terminal/live/Ligacoes.h"
#include "terminal/live/Qor.h"
#include "terminal/live/TerminalAoVivo.h"

#include <QTest>

class TerminalPbxsim : public BancoParam {
protected:
    void SetUp() override
    {
        BancoParam::SetUp();
        // If the base setup skipped or failed, nothing here is built and the test body does not
        // run.
        if (IsSkipped() || HasFatalFailure())
            return;
        mensagens = std::make_unique<ScriptedMessages>();
        tarifacao = std::make_unique<AmbienteTarifacao>();
        servicos = std::make_unique<ServicosChamadaScope>(TServicosChamada{});
        // The ini file lives in the temporary config directory, so each test starts from its own
        // configuration.
        vek = std::make_unique<VekScope>(config.filePath(QStringLiteral("Vek.ini")));
        TVek& v = **vek;
        v.BaseDados = banco->pasta();
        PbxsimNaPty::AjustaLinkDeTeste(v);
        v.Codigo = 7;
        v.Ramal = 3;
        // The wall clock reads agora from here on; tests advance it, for example by adding seconds
        // between PBX commands.
        Clock::setSource([this] { return agora; });

        AtualizaTabelasBanco();
        AtualizaTabelaChamadas();
        CriaCenarioTarifacao();
        CopiaArquivosRegistro(banco->pasta());
        ImportaCnl(banco->pasta());
        IniciaTarifacao(banco->pasta());
        InstalaServicosClassificacao();
        // Called after the billing and classification services and before the link, which is the
        // point the subclass hooks rely on.
        preparaServicos();

        pbx = std::make_unique<PbxsimNaPty>();
        // The Vek settings are pointed at the simulator before Conecta, which opens the link on
        // those settings.
        pbx->ApontaVek(v);

        RecriaListaChamadas();
        IniciaTerminal();
        IniciaLigacoes();
        form = std::make_unique<TfrmComunicacao>();
        LigaTerminalComunicacao(*form);
        // The subclass's handlers go on after the terminal's own.
        ligaComunicacao(*form);
        // Door access events are collected in acessos, where tests can inspect them.
        GanchosAcoes().SalvaEventoAcesso = [this](const TAcessoPorta& a) { acessos.append(a); };
        PbxsimNaPty::Conecta(*form);
        // A failed connection stops here, before the PBX programming is filled in.
        if (HasFatalFailure())
            return;
        // The PBX as its programming says: 4 trunks, 16 extensions, a door phone on extension 20.
        IniciaProgramacao(v.Pabx, 0x22);
        v.Pabx.Programacoes.fbNumTroncos = 4;
        v.Pabx.Programacoes.fwNumRamais = 32;
        v.Pabx.Programacoes.Porteiros[0].fwRamal = 20;
        v.Pabx.EstadoTerminal.Instalado = 1;
        // The edit copy of the programming is set to match the live one.
        ProgramacoesEdicao = v.Pabx.Programacoes;
        AtualizaTerminal();
    }

    void TearDown() override
    {
        // The hooks are cleared first because the access hook captures this, and the fixture's
        // members are released right after.
        GanchosAcoes() = {};
        form.reset();
        pbx.reset();
        LiberaListaChamadas();
        LiberaTerminal();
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
        // Forwards the line as a text command to the simulator; the first word selects the action
        // and the rest are its arguments.
        pbx->Executa(linha);
    }

    // The fixed start time of every test; only the test changes it.
    QDateTime agora{QDate(2024, 12, 11), QTime(10, 0)};
    QTemporaryDir config;
    std::unique_ptr<ScriptedMessages> mensagens;
    std::unique_ptr<AmbienteTarifacao> tarifacao;
    std::unique_ptr<ServicosChamadaScope> servicos;
    std::unique_ptr<VekScope> vek;
    std::unique_ptr<PbxsimNaPty> pbx;
    std::unique_ptr<TfrmComunicacao> form;
    QList<TAcessoPorta> acessos;
};

