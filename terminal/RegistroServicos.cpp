#include "terminal/RegistroServicos.h"
#include "core/app/Servicos.h"
#include "core/state/AvisoRelogioPabx.h"
#include "platform/ErrorGuard.h"
#include "calls/Chamadas.h"
#include "calls/ListaChamadas.h"
#include "terminal/cctv/SegueCamera.h"
#include "terminal/live/AcoesTerminal.h"
#include "terminal/live/AvisoGravacaoChamadas.h"
#include "terminal/live/ChamadasPendentes.h"
#include "terminal/live/DiarioLigacoes.h"
#include "terminal/live/DiarioInstancia.h"
#include "terminal/live/Ligacoes.h"
#include "terminal/live/Qor.h"
#include "terminal/live/RecebeTerminal.h"
#include "terminal/live/TerminalAoVivo.h"
#include "terminal/live/TextosTerminal.h"
#include "terminal/voz/Difusao.h"
#include "terminal/voz/GravacaoChamada.h"
#include "terminal/voz/GravacoesPendentes.h"

void RegistraServicosTerminal()
{
    TServicosTerminal& t = Servicos().Terminal;
    t.AtualizaTabelasChamadas = [] {
        AtualizaTabelaChamadas();
        guard(QStringLiteral("Erro ao criar tabela de difusão.\r\nErro: "), [] { AtualizaTabelaDifusao(); });
    };
    t.CriaListaChamadas = [] {
        RecriaListaChamadas();
        Servicos().Terminal.AtualizaTabelasChamadas();
    };
    // The calls of the link that stops are held for the PBX's next states.
    t.RecriaListaChamadas = [] {
        if (ListaChamadas)
            DiarioLigacoes().Retem(*ListaChamadas);
        RecriaListaChamadas();
        ReiniciaRastreioLigacoes();
        DiarioLigacoes().Grava(*ListaChamadas);
    };
    // Live calls at the exit stay in the journal, seen alive until now.
    t.LiberaListaChamadas = [] {
        if (ListaChamadas)
            DiarioLigacoes().Grava(*ListaChamadas);
        LiberaListaChamadas();
    };
    // Both report their own failures.
    t.ContaChamadas = [] { ContaChamadas(); };
    t.ApagaChamadasExcedentes = [] { ApagaChamadasExcedentes(); };

    // The live terminal.
    InstalaTerminalAoVivo();
    // The camera follows the extension in a call whether or not the terminal
    // window was ever opened: an access photo takes that camera.
    static const int passoCamera = AdicionaPassoTerminal(TPassoTerminal::Camera, [] { SegueCameraRamal(); });
    Q_UNUSED(passoCamera)
    RegistraGravacaoChamadas();
    t.IniciaTerminal = [] { IniciaTerminal(); };
    t.AtualizaTerminal = [] { AtualizaTerminal(); };
    t.IniciaLigacoes = [] {
        IniciaLigacoes();
        // Calls that waited for the database when the program last ended
        // (also in the journal all instances shared before).
        AvisoGravacaoChamadas().Reinicia();
        // Rows made live before the exit whose tickets the PBX still holds.
        const QString espera = ArquivoEsperaBilhetes();
        ChamadasPendentes().DefineEsperaBilhetes(espera,
                                                 AcolheDiarioCompartilhado(QStringLiteral("EsperaBilhetes"), espera));
        // Each reading or setting of the PBX's clock goes to that file at once.
        DefineAvisoRelogioPabx([] { ChamadasPendentes().GuardaRelogioPabx(); });
        const QString pendentes = ArquivoChamadasPendentes();
        ChamadasPendentes().DefineDiario(
            pendentes, AcolheDiarioCompartilhado(QStringLiteral("ChamadasPendentes"), pendentes));
        // Calls in progress then: held until the PBX tells what became of them.
        const QString ligacoes = ArquivoDiarioLigacoes();
        DiarioLigacoes().DefineDiario(ligacoes,
                                      AcolheDiarioCompartilhado(QStringLiteral("LigacoesEmAndamento"), ligacoes));
        // Recordings that waited for room in the VOZ folder.
        GravacoesPendentes().DefineDiario(ArquivoGravacoesPendentes());
    };
    t.LigaComunicacao = [](TfrmComunicacao& c) { LigaTerminalComunicacao(c); };
    t.EstadoChamada = [] {
        TEstadoChamadaTerminal e;
        if (Qor) {
            e.Estado = Qor->Estado;
            e.SubEstado = Qor->SubEstado;
            e.Linha = Qor->Linha;
        }
        return e;
    };
    t.PegaNumeroExterno = [] { return PegaNumeroExterno(); };
    GanchosEspelho().RegistraDifusao = [](quint8 estado, const QList<quint16>& alcancados) {
        RegistraDifusaoPabx(estado, alcancados);
    };
    // The main window's lock buttons name no door phone: the first one
    // programmed is opened.
    t.AcionaSaida = [](quint8 saida, quint8 porteiro) {
        guard(QStringLiteral("Erro ao receber informações discagem terminal. Erro: "), [&] {
            const quint8 p = porteiro == 255 ? PorteiroPadrao() : porteiro;
            if (p == 255)
                throw VekError(QStringLiteral("Nenhum porteiro programado."));
            AcionaSaida(saida, p);
        });
    };
}
